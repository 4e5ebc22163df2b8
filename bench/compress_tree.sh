#!/bin/bash
# Whole-tree compression with the engine (vzip a) beside Info-ZIP zip, printed, not judged.
#
#   1. /usr/share/cmake-3.25 with "vzip a -m best" and "zip -r -5 -q", alternating, a fresh
#      archive each time; the medians of PAIRS pairs (default 5) give the wall-time ratio and
#      the size ratio (vzip / zip), the CPU-time ratio, and the peak memory (maximum resident set) of both.
#   2. By data kind (text: the same tree; binaries: the first 40 MB of /usr/bin in a copy):
#      deflate level 5, implode with -L 28 -R 960, and shrink, each as size and throughput (median
#      of 3 runs) beside deflate's.
#
# Usage: bench/compress_tree.sh [VZIP]   (default: build/bin/vzip, or $VZIP)
set -euo pipefail

VZIP=${1:-${VZIP:-build/bin/vzip}}
VZIP=$(realpath "$VZIP")
TREE=${TREE:-/usr/share/cmake-3.25}
PAIRS=${PAIRS:-5}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

echo "machine: $(uname -srm), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(nproc) cores"
echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "tree: $TREE ($(find "$TREE" -type f | wc -l) files, $(du -sb "$TREE" | cut -f1) bytes)"

# run LABEL DIR ARCHIVE COMMAND...: runs in DIR, prints "LABEL seconds maxKB bytes cpuSeconds"
# (cpu = user + system).
run() {
    local label=$1 dir=$2 archive=$3
    shift 3
    rm -f "$archive"
    local stats
    stats=$( { cd "$dir" && /usr/bin/time -f '%e %M %U %S' "$@" > /dev/null; } 2>&1 | tail -1)
    read -r wall kb user system <<< "$stats"
    echo "$label $wall $kb $(stat -c %s "$archive") $(echo "$user + $system" | bc)"
}

echo
echo "== $TREE: vzip a -m best against zip -r -5 -q, $PAIRS pairs =="
for i in $(seq "$PAIRS"); do
    run vzip "$TREE" "$WORK/v.zip" "$VZIP" a -m best "$WORK/v.zip" .
    run zip "$TREE" "$WORK/z.zip" zip -r -5 -q "$WORK/z.zip" .
done | tee "$WORK/pairs.txt"
python3 - "$WORK/pairs.txt" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
def med(tool, col): return statistics.median(float(r[col]) for r in rows if r[0] == tool)
vt, zt = med("vzip", 1), med("zip", 1)
vc, zc = med("vzip", 4), med("zip", 4)
vm, zm = med("vzip", 2), med("zip", 2)
vs, zs = med("vzip", 3), med("zip", 3)
print(f"median wall time: vzip {vt:.2f} s, zip {zt:.2f} s, ratio {vt / zt:.2f}")
print(f"median cpu time (user + system): vzip {vc:.2f} s, zip {zc:.2f} s, ratio {vc / zc:.2f}")
print(f"median size: vzip {vs:.0f}, zip {zs:.0f}, ratio {vs / zs:.3f}")
print(f"peak memory: vzip {vm:.0f} KB, zip {zm:.0f} KB, ratio {vm / zm:.2f}")
PY

echo
echo "== by data kind: implode (-L 28 -R 960) and shrink beside deflate level 5 =="
mkdir -p "$WORK/bin"
total=0
for f in $(find /usr/bin -maxdepth 1 -type f | sort); do
    size=$(stat -c %s "$f")
    cp "$f" "$WORK/bin/"
    total=$((total + size))
    [ "$total" -ge 40000000 ] && break
done
for kind in text binaries; do
    if [ "$kind" = text ]; then dir=$TREE; else dir=$WORK/bin; fi
    bytes=$(find "$dir" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
    for method in "deflate -l 5" "implode -L 28 -R 960" "shrink"; do
        for i in 1 2 3; do
            # shellcheck disable=SC2086
            run "$kind/${method%% *}" "$dir" "$WORK/k.zip" "$VZIP" a -m $method "$WORK/k.zip" .
        done
    done | python3 -c "
import statistics, sys
bytes = $bytes
rows = {}
for label, seconds, kb, size, cpu in (l.split() for l in sys.stdin):
    rows.setdefault(label, []).append((float(seconds), int(kb), int(size), float(cpu)))
base = None
for label, runs in rows.items():
    seconds = statistics.median(r[0] for r in runs)
    cpu = statistics.median(r[3] for r in runs)
    size = runs[0][2]
    base = base or size
    print(f'{label:18} size {size:>10} ({size / base:.3f} of deflate)  {bytes / max(seconds, 0.01) / 1e6:6.1f} MB/s wall'
          f'  {bytes / max(cpu, 0.01) / 1e6:6.1f} MB/s cpu  (median of {len(runs)}, {bytes} bytes in)'
          f'  peak {max(r[1] for r in runs)} KB')
"
done
