#!/usr/bin/env bash
# Whole-tree extraction: `vzip x` beside `unzip -q` on a `zip -r -5` archive of
# /usr/share/cmake-3.25 (about 3,100 files), each into a fresh directory on the same file
# system, alternating, median of the pairs (deleting is not timed); also the peak resident
# memory of each, and the CPU time (user + system), steadier than wall time on a busy machine.
# Usage: bench/extract_tree.sh [BUILD_DIR] [PAIRS] (defaults: build, 7).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
pairs=${2:-7}
vzip=$(realpath "$build/bin/vzip")
tree=/usr/share/cmake-3.25
[ -x "$vzip" ] || { echo "no $vzip: build the vzip target first" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/extract-tree-XXXXXX")
trap 'rm -rf "$work"' EXIT
(cd "$(dirname "$tree")" && zip -q -r -5 "$work/tree.zip" "$(basename "$tree")")

python3 - "$vzip" "$work" "$pairs" <<'PY'
import os, shutil, statistics, sys, time

vzip, work, pairs = sys.argv[1], sys.argv[2], int(sys.argv[3])
archive = os.path.join(work, "tree.zip")
out = os.path.join(work, "out")

def run(argv):
    """Runs argv into a fresh output directory; returns (seconds, peak resident KiB, CPU seconds)."""
    shutil.rmtree(out, ignore_errors=True)
    start = time.perf_counter()
    pid = os.spawnvp(os.P_NOWAIT, argv[0], argv)
    _, status, usage = os.wait4(pid, 0)
    seconds = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{argv[0]} failed with {status}")
    return seconds, usage.ru_maxrss, usage.ru_utime + usage.ru_stime

tools = {
    "vzip": [vzip, "x", archive, out],
    "unzip": ["unzip", "-q", archive, "-d", out],
}
times = {name: [] for name in tools}
cpu = {name: [] for name in tools}
memory = {name: 0 for name in tools}
for _ in range(pairs):
    for name, argv in tools.items():
        seconds, rss, cpu_seconds = run(argv)
        times[name].append(seconds)
        cpu[name].append(cpu_seconds)
        memory[name] = max(memory[name], rss)
files = sum(len(f) for _, _, f in os.walk(out))
print(f"archive {os.path.getsize(archive)} bytes, {files} files, {pairs} pairs")
for name in tools:
    print(f"{name:6s} median {statistics.median(times[name]):.3f} s  "
          f"(min {min(times[name]):.3f}, max {max(times[name]):.3f})  CPU median {statistics.median(cpu[name]):.3f} s  "
          f"peak RSS {memory[name]} KiB")
ratio = statistics.median(times["vzip"]) / statistics.median(times["unzip"])
print(f"ratio vzip/unzip {ratio:.2f} (CPU {statistics.median(cpu['vzip']) / statistics.median(cpu['unzip']):.2f})")
PY
