#!/bin/bash
# A full launch of a managed program against the same work done by Info-ZIP, printed, not judged.
#
# The program tree is a copy of /usr/share/cmake-3.25 (thousands of files) with a small DOS
# program in it (PROG.EXE, which exits at once), managed with CompressionType INTZIP. One launch
# is one DECOMPRESS run of the processor, which for a DOS program does the whole job: size
# check, extraction, archive deleted, the program run by the processor itself, then the
# archive made anew and the loose files removed. The peer does the same work with "unzip -q" of
# its archive, deleting it, running the program and "zip -r -m -q" of the tree. The two alternate;
# the medians of PAIRS pairs (default 5) give the wall-time ratio (processor / peer) and the
# peak memory (largest maximum resident set of the runs) of both; the CPU-time ratio (user +
# system) is printed beside it, as it depends less on what else the machine runs.
#
# Usage: bench/launch_tree.sh [DIST]   (default: build/dist, or $DIST: where VARNOPRC.EXE is)
set -euo pipefail

DIST=$(realpath "${1:-${DIST:-build/dist}}")
TREE=${TREE:-/usr/share/cmake-3.25}
PAIRS=${PAIRS:-5}
WORK=$(mktemp -d)
trap 'chmod -R u+w "$WORK"; rm -rf "$WORK"' EXIT

echo "machine: $(uname -srm), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(nproc) cores"
echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "tree: $TREE ($(find "$TREE" -type f | wc -l) files, $(du -sb "$TREE" | cut -f1) bytes)"

drive="$WORK/drive_c"
mkdir -p "$drive/V" "$drive/PROG" "$WORK/peer/tree"
cp -r "$TREE/." "$drive/PROG/"
printf '#!/bin/sh\nexit 0\n' > "$drive/PROG/PROG.EXE"
chmod 755 "$drive/PROG/PROG.EXE"
cp -r "$drive/PROG/." "$WORK/peer/tree/"
# Emptied subdirectories are removed after compressing, as "zip -m" removes them.
printf 'INIVersion=2.02\r\n[OPTIONS]\r\nNetworkMultitasker=NO\r\nSubdirectoryDeletion=YES\r\n' > "$drive/V/VARNOWIN.INI"
printf '%s\r\n' "Varno Professional For Windows - Varno Information File" "VIFVersion=2.02" \
    "ProgramDrive=C:" "ProgramDirectory=\\PROG" "ProgramName=PROG.EXE" "ApplicationType=DOS" \
    "UseCommandProcessorForProgram=NO" "ProgramSwap=NO" \
    "CompressedFileName=PROG" "CompressionType=INTZIP" > "$drive/V/PROG.VPF"

export VARNO_DRIVES="C=$drive" VARNO_HEADLESS=1
# A fresh signal file for each launch, as the front end makes one.
new_signal_file() { rm -f "$drive/V/S.VSF"; : > "$drive/V/S.VSF"; }

# timed DIR COMMAND...: prints "seconds maxKB cpuSeconds" of one command run in DIR.
timed() {
    local dir=$1 stats
    shift
    stats=$( { cd "$dir" && /usr/bin/time -f '%e %M %U %S' "$@" > /dev/null; } 2>&1 | tail -1)
    read -r wall kb user system <<< "$stats"
    echo "$wall $kb $(echo "$user + $system" | bc)"
}
processor() { timed "$drive" "$DIST/VARNOPRC.EXE" DECOMPRESS 'C:\V\' PROG.VPF S.VSF I.IID; }

# The first launch finds the tree loose: the program runs and the tree is compressed; the peer
# zips its copy.
new_signal_file
processor > /dev/null
[ -f "$drive/PROG/PROG.ZIP" ] || { echo "the first launch made no archive" >&2; exit 1; }
(cd "$WORK/peer/tree" && zip -r -m -q ../peer.zip .)

launch() {
    new_signal_file
    read -r p_s p_kb p_cpu <<< "$(processor)"
    echo "processor $p_s $p_kb $p_cpu"
}
peer() {
    read -r u_s u_kb u_cpu <<< "$(timed "$WORK/peer" unzip -q peer.zip -d tree)"
    rm -f "$WORK/peer/peer.zip"
    read -r r_s r_kb r_cpu <<< "$(timed "$WORK/peer/tree" ./PROG.EXE)"
    read -r z_s z_kb z_cpu <<< "$(timed "$WORK/peer/tree" zip -r -m -q ../peer.zip .)"
    echo "peer $(echo "$u_s + $r_s + $z_s" | bc) $(( u_kb > z_kb ? u_kb : z_kb )) $(echo "$u_cpu + $r_cpu + $z_cpu" | bc)"
}

echo
echo "== full launch (decompress + run + compress) against unzip -q + zip -r -m -q, $PAIRS pairs =="
for i in $(seq "$PAIRS"); do
    launch
    peer
done | tee "$WORK/pairs.txt"
echo "loose files left after the last launch: $(find "$drive/PROG" -type f ! -name PROG.ZIP | wc -l) (processor), $(find "$WORK/peer/tree" -type f | wc -l) (peer)"
echo "archive sizes: processor $(stat -c %s "$drive/PROG/PROG.ZIP"), peer $(stat -c %s "$WORK/peer/peer.zip")"
python3 - "$WORK/pairs.txt" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
def med(tool, col): return statistics.median(float(r[col]) for r in rows if r[0] == tool)
pt, zt = med("processor", 1), med("peer", 1)
pm, zm = max(float(r[2]) for r in rows if r[0] == "processor"), max(float(r[2]) for r in rows if r[0] == "peer")
print(f"median wall time: processor {pt:.2f} s, peer {zt:.2f} s, ratio {pt / zt:.2f}")
pc, zc = med("processor", 3), med("peer", 3)
print(f"median cpu time (user + system): processor {pc:.2f} s, peer {zc:.2f} s, ratio {pc / zc:.2f}")
print(f"peak memory: processor {pm:.0f} KB, peer {zm:.0f} KB, ratio {pm / zm:.2f}")
PY
