#!/usr/bin/env bash
# Builds the reader fuzz harnesses (clang, build folder build-fuzz/) and runs
# each for a bounded time, a few at once. The seeds are the files the test
# suite's fixtures build (the core tests run once in their seed-export mode,
# from the ordinary build in build/) and the hand-written inputs under
# tests/data/fuzz/<harness>/. Corpora, findings and logs stay outside the
# source tree.
#
# usage: scripts/fuzz.sh [seconds per harness, default 60] [harness ...]
#   FUZZ_RUNS=n     run each harness for n executions (the time, when given, still bounds it)
#   FUZZ_JOBS=n     harnesses run at once (default 3)
#   FUZZ_WORK=dir   corpora, findings and logs (default ~/.cache/tolvane-fuzz)
#   FUZZ_TIMEOUT=s  seconds one input may take before it counts as a hang (default 1)
# Prints one line per harness and exits non-zero when this run found anything
# (the findings of earlier runs are moved to findings-old/ first).
set -euo pipefail
cd "$(dirname "$0")/.."
SRC=$(pwd)
TIME_GIVEN=$#
SECONDS_PER=${1:-60}
[ $# -gt 0 ] && shift
JOBS=${FUZZ_JOBS:-3}
WORK=${FUZZ_WORK:-${XDG_CACHE_HOME:-$HOME/.cache}/tolvane-fuzz}
TIMEOUT=${FUZZ_TIMEOUT:-1}
PARALLEL=${PARALLEL:-4}

# clang with its fuzzer runtime: needed by this script only.
scripts/setup-deps.sh clang libclang-rt-14-dev

# The harnesses.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DTOLVANE_FUZZ=ON -DTOLVANE_APP=OFF -DTOLVANE_TESTS=OFF \
      -DTOLVANE_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_all --parallel "$PARALLEL" >/dev/null

# The seeds, from the fixtures of the core tests (build/ configured as
# scripts/build.sh does when it is not yet; a configured one is kept as it is).
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target tolvane_tests_core tolvane_template --parallel "$PARALLEL" >/dev/null
mkdir -p "$WORK"
rm -rf "$WORK/seeds"
TOLVANE_FUZZ_SEEDS="$WORK/seeds" QT_QPA_PLATFORM=offscreen build/tests/tolvane_tests_core \
  --gtest_filter=-FuzzReplay.* >"$WORK/seed-export.log" 2>&1 || {
  echo "the core tests failed in their seed-export mode (see $WORK/seed-export.log)"; exit 1; }

if [ $# -gt 0 ]; then
  harnesses=("$@")
else
  harnesses=()
  for f in fuzz/fuzz_*.cpp; do n=$(basename "$f" .cpp); harnesses+=("${n#fuzz_}"); done
fi

run_one() {
  local h=$1
  local corpus="$WORK/corpus/$h" findings="$WORK/findings/$h" log="$WORK/logs/$h.log"
  # Findings of earlier runs go aside, so this run reports only its own.
  if [ -d "$findings" ] && [ -n "$(ls -A "$findings")" ]; then
    mkdir -p "$WORK/findings-old"
    mv "$findings" "$WORK/findings-old/$h-$(date +%Y%m%d-%H%M%S)"
  fi
  mkdir -p "$corpus" "$findings" "$WORK/logs"
  for d in "$WORK/seeds/$h" "$SRC/tests/data/fuzz/$h"; do
    [ -d "$d" ] && find "$d" -maxdepth 1 -type f ! -name '*.md' -exec cp -n {} "$corpus/" \;
  done
  local args=(-timeout="$TIMEOUT" -rss_limit_mb=2048 -max_len=16384 -detect_leaks=1
              -artifact_prefix="$findings/" -print_final_stats=1)
  if [ -n "${FUZZ_RUNS:-}" ]; then
    args+=(-runs="$FUZZ_RUNS")
    [ "$TIME_GIVEN" -gt 0 ] && args+=(-max_total_time="$SECONDS_PER")
  else
    args+=(-max_total_time="$SECONDS_PER")
  fi
  [ -f "$SRC/fuzz/dict/$h.dict" ] && args+=(-dict="$SRC/fuzz/dict/$h.dict")
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1:quarantine_size_mb=16 UBSAN_OPTIONS=print_stacktrace=1 \
    "$SRC/build-fuzz/fuzz/fuzz_$h" "${args[@]}" "$corpus" >"$log" 2>&1 || true
}

running=0
for h in "${harnesses[@]}"; do
  [ -x "build-fuzz/fuzz/fuzz_$h" ] || { echo "no harness fuzz_$h"; exit 2; }
  run_one "$h" &
  running=$((running + 1))
  if [ "$running" -ge "$JOBS" ]; then wait -n; running=$((running - 1)); fi
done
wait

found=0
for h in "${harnesses[@]}"; do
  log="$WORK/logs/$h.log"
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1 || true)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  cov=$(echo "$last" | grep -o 'cov: [0-9]*' | grep -o '[0-9]*' || true)
  ft=$(echo "$last" | grep -o 'ft: [0-9]*' | grep -o '[0-9]*' || true)
  seeds=$(find "$WORK/seeds/$h" "$SRC/tests/data/fuzz/$h" -maxdepth 1 -type f ! -name '*.md' 2>/dev/null | wc -l || true)
  corpus=$(find "$WORK/corpus/$h" -maxdepth 1 -type f 2>/dev/null | wc -l || true)
  n=$(find "$WORK/findings/$h" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
        -o -name 'oom-*' \) 2>/dev/null | wc -l || true)
  status="no findings"
  [ "$n" -gt 0 ] && { status="$n FINDINGS in $WORK/findings/$h"; found=1; }
  if [ "$n" -eq 0 ] && grep -q 'ERROR: libFuzzer\|ERROR: AddressSanitizer\|ERROR: LeakSanitizer\|runtime error:\|tolvane harness:' "$log"; then
    status="FAILED (see $log)"; found=1
  fi
  printf '%-16s runs %-9s cov %-6s ft %-6s seeds %-5s corpus %-6s %s\n' "$h" "${runs:-?}" "${cov:-?}" "${ft:-?}" \
    "$seeds" "$corpus" "$status"
done
exit $found
