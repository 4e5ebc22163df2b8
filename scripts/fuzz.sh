#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (seconds, default 60,
# shared among the targets) from its seed corpus. Fails on any crash, leak or timeout.
set -euo pipefail
cd "$(dirname "$0")/.."
total=${1:-60}

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DVARNO_FUZZ=ON -DVARNO_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_targets -j "$(nproc)"

root=$PWD
targets=("$root"/build-fuzz/fuzz/*)
[ -e "${targets[0]}" ] || { echo "no fuzz targets"; exit 0; }
per=$(( total / ${#targets[@]} ))
[ "$per" -ge 5 ] || per=5
for t in "${targets[@]}"; do
  name=$(basename "$t")
  corpus=$root/build-fuzz/corpus/$name
  work=$root/build-fuzz/work/$name   # the target's working directory: nothing lands in the tree
  mkdir -p "$corpus" "$work"
  seeds=$root/tests/fuzz/seeds/$name
  echo "fuzzing $name for ${per}s"
  (cd "$work" && "$t" -max_total_time="$per" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    "$corpus" $( [ -d "$seeds" ] && echo "$seeds" )) >"$root/build-fuzz/$name.log" 2>&1 \
    || { tail -n 60 "$root/build-fuzz/$name.log"; exit 1; }
done
