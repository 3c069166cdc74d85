#!/usr/bin/env bash
# Builds the frame-parser fuzz target with clang and runs it for about a minute;
# any crash or sanitizer report fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
build="${BUILD_DIR:-build-fuzz}"
CC=clang CXX=clang++ cmake -S . -B "$build" -DKEMR_FUZZ=ON -DKEMR_TESTS=OFF -DKEMR_BENCH=OFF
cmake --build "$build" -j"$(nproc)" --target fuzz_frameparser
corpus="$build/fuzz-corpus"
mkdir -p "$corpus"
"$build/tests/fuzz/fuzz_frameparser" -max_total_time="${FUZZ_SECONDS:-60}" -print_final_stats=1 \
  -artifact_prefix="$build/" "$corpus"
