#!/usr/bin/env bash
# Builds furrow from scratch and runs every test twice: in an optimised build
# with warnings as errors (with the generated-content check) and clang-tidy over it, and
# under AddressSanitizer and UndefinedBehaviorSanitizer;
# then replays the fuzz corpora and fuzzes each target for 20 s (docs/fuzzing.md);
# last builds the web game and plays it on node and in Chromium (docs/web.md).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs="$(nproc)"

echo "== layers"
bash scripts/check_layers.sh

echo "== layout of the C++ files (clang-format, docs/style.md)"
FORMAT_JOBS="$jobs" bash scripts/check_format.sh

echo "== build and test (warnings are errors)"
rm -rf build/test
# Line tables only (-g1): a stack trace still names file and line, and the build takes
# a third less time than with full debug information.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
  -DFURROW_WERROR=ON -DFURROW_BENCH=ON
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

# The game's folders and the runner, where most change happens: the whole of src/ takes
# about twice as long (docs/style.md).
echo "== clang-tidy over the game and the runner (docs/style.md)"
TIDY_JOBS="$jobs" bash scripts/check_tidy.sh build/test \
  src/gameplay src/world src/frontend src/analytics src/ads src/animals src/app/runner

echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
rm -rf build/asan
# -O1 keeps every check of the sanitizers and runs the tests about three times faster than -O0.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
  -DFURROW_WERROR=ON -DFURROW_SANITIZE=ON -DFURROW_BENCH=OFF
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs"

echo "== fuzz targets: the corpus as regression cases, then 20 s of fuzzing each"
rm -rf build/fuzz
FUZZ_BUILD_JOBS="$jobs" bash scripts/fuzz.sh

echo "== the web build: the scenario scripts on node, the game in Chromium as a phone"
bash scripts/web_test.sh
