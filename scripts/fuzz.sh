#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer)
# in build/fuzz and runs them. See docs/fuzzing.md.
#   scripts/fuzz.sh                  every target for 20 s, after replaying its corpus
#   scripts/fuzz.sh TARGET SECONDS   one target (scene_file, asset_file, script, store_rows, stored_values, options) for longer
#   scripts/fuzz.sh --replay         replay every corpus only (the regression cases)
# New inputs that raise coverage go to build/fuzz/corpus/TARGET, crashes to build/fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(scene_file asset_file script store_rows stored_values options)
jobs="${FUZZ_BUILD_JOBS:-$(nproc)}"

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFURROW_FUZZ=ON -DFURROW_WERROR=ON \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build/fuzz --target fuzz_targets -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
mkdir -p build/fuzz/findings
# The scene and asset targets write each input to a file: keep those in memory when possible.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

replay() {
  local t="$1"
  echo "== replay tests/fuzz/$t"
  "build/fuzz/tests/fuzz/fuzz_$t" -runs=0 "tests/fuzz/$t" 2>&1 | tail -n 1
}

run() {
  local t="$1" seconds="$2" log="build/fuzz/findings/$1.log" status=0
  mkdir -p "build/fuzz/corpus/$t"
  echo "== fuzz $t for $seconds s (log: $log)"
  # The seed corpus is read but never written; what the run learns stays in build/.
  "build/fuzz/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -dict="tests/fuzz/$t.dict" -artifact_prefix="build/fuzz/findings/$t-" -print_final_stats=1 \
    "build/fuzz/corpus/$t" "tests/fuzz/$t" >"$log" 2>&1 || status=$?
  grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|==[0-9]+==ERROR|SUMMARY|Test unit written)' "$log" || true
  return "$status"
}

case "${1:-}" in
  "")
    for t in "${targets[@]}"; do replay "$t"; done
    for t in "${targets[@]}"; do run "$t" 20; done
    ;;
  --replay)
    for t in "${targets[@]}"; do replay "$t"; done
    ;;
  *)
    replay "$1"
    run "$1" "${2:-600}"
    ;;
esac
