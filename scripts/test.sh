#!/usr/bin/env bash
# Installs what is missing, builds the program and its tests and runs every test.
# BUILD_DIR picks the build folder; extra arguments go to CMake (e.g. -DKEMR_SANITIZE=ON).
# The tests and benchmarks are switched on explicitly: the Run command configures the same
# folder with both off, and CMake keeps that in its cache.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" -DKEMR_TESTS=ON -DKEMR_BENCH=ON "$@"
cmake --build "$build" -j"$(nproc)"
export LC_ALL=C.UTF-8 LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$(nproc)"
