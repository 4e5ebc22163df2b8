#!/usr/bin/env bash
# The main job, end to end: builds the processor, makes a sample drive C: under sample/ holding
# the home directory C:\VARNO\ (VARNOWIN.INI and SAMPLE.VPF) and a sample program of a few
# hundred files in C:\APPS\EDITOR, and launches it twice with the built-in ZIP engine, as the
# front end launches a DOS program: one DECOMPRESS run of the processor, which decompresses the
# program, runs it itself and compresses it again.
#
# The first launch finds the program loose: nothing to decompress, the program runs, and the
# tree is compressed into C:\APPS\EDITOR\EDITOR.ZIP with the loose files removed. The second
# decompresses it, runs the program again (it adds a line to its log) and compresses it again.
# The program notes when it starts and ends, which splits each launch into its phases.
#
# In a terminal the processor's screens are shown, with a pause between the steps so they can
# be followed (SAMPLE_PAUSE seconds, default 2). Otherwise the runs are headless and the key
# snapshots of the screen log are printed. The end shows what the archive holds and how long
# each step took.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# The build directory (relative to the working tree), build/ unless VARNO_BUILD_DIR names another.
build="$root/${VARNO_BUILD_DIR:-build}"

scripts/install-deps.sh

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target varnoprc varno_command_com -j "$(nproc)"

drive="$root/sample/drive_c"
if [ -d "$root/sample" ]; then chmod -R u+w "$root/sample"; fi
rm -rf "$root/sample"
program="$drive/APPS/EDITOR"
mkdir -p "$drive/VARNO" "$program"

# Settings files are DOS text: lines end in CR LF.
crlf() { sed 's/$/\r/'; }

crlf > "$drive/VARNO/VARNOWIN.INI" <<'INI'
INIVersion=2.02
[OPTIONS]
NetworkMultitasker=NO
UseAtomicLockFiles=YES
AccurateFileSizeCalculation=LEVEL2
ClusterSizeCalculation=AUTO
ClusterSize=4096
SortedExtraction=NO
SubdirectoryDeletion=YES
ARJPath=
ARJVersion=2.41
LHAPath=
LHAVersion=2.13
ZIPPath=
ZIPVersion=2.04G
CompressionSwap=DEFAULT
CompressionTripPoint=400000
WindowedCompression=YES
DecompressionSwap=DEFAULT
DecompressionTripPoint=400000
WindowedDecompression=YES
CleanupPassword=
UseEMSForExecSwap=YES
UseXMSForExecSwap=NO
SwappingPriorityEMS=YES
ManualSubdirectoryCreationUnderOS2=NO
LaunchCompressAs=USEPIFSETTING
LaunchDecompressAs=USEPIFSETTING
UserInterface=BEGINNER

[VIDEO]
ScreenWrites=AUTO
ScanActivityIndicator=FILECOUNT
INI

crlf > "$drive/VARNO/SAMPLE.VPF" <<'VPF'
Varno Professional For Windows - Varno Information File
VIFVersion=2.02
ProgramDrive=C:
ProgramDirectory=\APPS\EDITOR
ProgramName=Editor.exe
Parameters=
ProgramConcurrentAccess=1
ApplicationType=DOS
UseCommandProcessorForProgram=NO
ProgramSwap=NO
CompressedFileName=EDITOR
CompressionType=INTZIP
IntZipCompressionMode=BEST
IntZipDeflateLevel=9
VPF

# The sample program: an executable, help texts, dictionaries, templates and an empty
# settings file, with long mixed-case names and a file without extension. The executable adds
# a line to its log and notes (outside its tree) when it started and ended.
phases="$root/sample/program-times"
cat > "$program/Editor.exe" <<PROGRAM
#!/bin/sh
date +%s.%N >> "$phases"
echo "run at \$(date -u '+%H:%M:%S')" >> "Editor Log.txt"
date +%s.%N >> "$phases"
PROGRAM
chmod 755 "$program/Editor.exe"
printf 'Read me first.\n' > "$program/README"
: > "$program/Settings.cfg"
for topic in $(seq 1 12); do
  mkdir -p "$program/Help/Topic $topic"
  for page in $(seq 1 10); do
    { for line in $(seq 1 $((page * 20))); do
        echo "Help topic $topic, page $page, line $line: how to use the editor's feature number $((line % 17))."
      done; } > "$program/Help/Topic $topic/Page$page.txt"
  done
done
mkdir -p "$program/Dictionaries" "$program/Templates/Letters" "$program/Templates/Reports"
for word in $(seq 1 100); do
  printf 'word%05d\n' $(seq "$word" 7 $((word * 60))) > "$program/Dictionaries/Words-$word.Dic"
done
for kind in Letters Reports; do
  for n in $(seq 1 40); do
    printf 'Template %s number %d\nDear reader,\n\n%s\n' "$kind" "$n" "$(seq -s ' ' 1 $((n * 9)))" \
      > "$program/Templates/$kind/$kind-Template-$n.Tpl"
  done
done

log="$root/sample/screen.log"
pause=${SAMPLE_PAUSE:-2}
interactive=0
[ -t 1 ] && interactive=1

# A fresh signal file, as the front end makes one for each launch.
new_signal_file() { rm -f "$drive/VARNO/SAMPLE.VSF"; : > "$drive/VARNO/SAMPLE.VSF"; }

# launch TITLE: one launch (a DECOMPRESS run that also runs and compresses the program); its
# phases are appended to the step table.
times=()
launch() {
  local start end status=0 program_start program_end
  : > "$phases"
  start=$(date +%s.%N)
  (
    cd "$drive"
    if [ "$interactive" = 1 ]; then
      VARNO_DRIVES="C=$drive" VARNO_SCREEN_LOG="$log" \
        "$build/dist/VARNOPRC.EXE" DECOMPRESS 'C:\VARNO\' SAMPLE.VPF SAMPLE.VSF SAMPLE.IID
    else
      VARNO_DRIVES="C=$drive" VARNO_HEADLESS=1 VARNO_SCREEN_LOG="$log" \
        "$build/dist/VARNOPRC.EXE" DECOMPRESS 'C:\VARNO\' SAMPLE.VPF SAMPLE.VSF SAMPLE.IID
    fi
  ) || status=$?
  end=$(date +%s.%N)
  if [ "$status" != 0 ]; then echo "VARNOPRC.EXE ended with exit code $status"; exit "$status"; fi
  if grep -q ' Error! ' "$log" 2>/dev/null; then echo "VARNOPRC.EXE reported an error:"; cat "$log"; exit 1; fi
  { read -r program_start; read -r program_end; } < "$phases" || { echo "the program did not run"; exit 1; }
  times+=("$(printf '%-40s %6.2f s' "$1: decompress" "$(echo "$program_start - $start" | bc)")")
  times+=("$(printf '%-40s %6.2f s' "$1: program" "$(echo "$program_end - $program_start" | bc)")")
  times+=("$(printf '%-40s %6.2f s' "$1: compress" "$(echo "$end - $program_end" | bc)")")
}

step() {
  echo
  echo "== $1"
  if [ "$interactive" = 1 ]; then sleep "$pause"; fi
}

echo "Sample program: $(find "$program" -type f | wc -l) files, $(du -sb "$program" | cut -f1) bytes in C:\APPS\EDITOR"

step "Launch 1: the program is loose, so nothing is decompressed; it runs and is compressed"
new_signal_file
launch "launch 1"
echo "Loose files left: $(find "$program" -type f ! -name EDITOR.ZIP | wc -l); archive: $(stat -c %s "$program/EDITOR.ZIP") bytes"

step "Launch 2: decompress, run, compress again"
new_signal_file
launch "launch 2"
echo "Files the program had while it ran: $(unzip -Z1 "$program/EDITOR.ZIP" | grep -vc '/$')"

if [ "$interactive" = 0 ]; then
  echo
  echo "== Key snapshots of the screen log (the last screen of each step)"
  # A snapshot is "@@ screen N" and 25 rows; the title bar on row 3 names the step. The last
  # snapshot of each run of equal titles is printed.
  awk '
    function flush() { if (title != "" && title != printed_title) { print snapshot; printed_title = title } }
    /^@@ screen / {
      if (n > 0) { if (this_title != title) { flush() } ; title = this_title; snapshot = text }
      n++; row = 0; text = ""; this_title = ""; next
    }
    { row++; text = text $0 "\n"; if (row == 3) { t = $0; gsub(/^[^A-Za-z]*|[^A-Za-z.!]*$/, "", t); this_title = t } }
    END { if (this_title != title) flush(); title = this_title; snapshot = text; flush() }
  ' "$log" | grep -v '^$' || true
fi

echo
echo "== What the archive holds (Info-ZIP unzip -l, last lines)"
unzip -l "$program/EDITOR.ZIP" | tail -n 8
echo
echo "== Step times"
printf '%s\n' "${times[@]}"
