#!/usr/bin/env bash
# The main job: builds the processor, makes a sample drive C: under sample/ holding the home
# directory C:\VARNO\ (VARNOWIN.INI and SAMPLE.VPF) and the sample program's directory, and
# runs "VARNOPRC.EXE /TEST C:\VARNO\ SAMPLE.VPF" headless on it, printing the screen log: the
# command-processor, global settings and program settings displays, one box per snapshot.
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
mkdir -p "$drive/VARNO" "$drive/APPS/EDITOR"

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
ProgramName=EDITOR.EXE
Parameters=
ProgramConcurrentAccess=1
ApplicationType=DOS
ProgramSwap=YES
ProgramTripPoint=0
CompressedFileDrive=C:
CompressedFileDirectory=\APPS
CompressedFileName=EDITOR
CompressionType=INTZIP
IntZipCompressionMode=BEST
IntZipDeflateLevel=9
UseINCommands=YES
INCommand=ECHO Starting the editor
UseOUTCommands=NO
VPF

printf 'sample program\r\n' > "$drive/APPS/EDITOR/EDITOR.EXE"

log="$root/sample/screen.log"
status=0
(
  cd "$drive"
  VARNO_DRIVES="C=$drive" VARNO_HEADLESS=1 VARNO_SCREEN_LOG="$log" \
    "$build/dist/VARNOPRC.EXE" /TEST 'C:\VARNO\' SAMPLE.VPF
) || status=$?
cat "$log"
echo "VARNOPRC.EXE /TEST ended with exit code $status"
exit "$status"
