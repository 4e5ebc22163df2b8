#!/usr/bin/env bash
# Many users on one home directory: the coordination stress test run with larger counts, its
# figures printed (users, launches, program runs, refusals by message). Usage:
# bench/coordination_stress.sh [BUILD_DIR] [USERS] [LAUNCHES_PER_USER] [COMPRESSION]
# (defaults: build, 16, 25, NONE; COMPRESSION is NONE or INTZIP).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
test_program="$build/tests/e2e/e2e_coordination_stress"
[ -x "$test_program" ] || { echo "no $test_program: build the e2e_coordination_stress target first" >&2; exit 1; }

export VARNO_STRESS_USERS=${2:-16}
export VARNO_STRESS_LAUNCHES=${3:-25}
compression=${4:-NONE}
export VARNO_DIST_DIR=${VARNO_DIST_DIR:-$(realpath "$build/dist")}
start=$(date +%s.%N)
"$test_program" --gtest_brief=1 --gtest_filter="*/$compression" | grep -E '^compression|FAILED|Failure' || true
echo "wall time $(echo "$(date +%s.%N) - $start" | bc) s"
