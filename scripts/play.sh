#!/usr/bin/env bash
# Builds furrow and starts the game. Extra arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DFURROW_BENCH=OFF >/dev/null
cmake --build build/release --target furrow
exec build/release/furrow "$@"
