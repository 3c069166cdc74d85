#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DKEMR_TESTS=OFF -DKEMR_BENCH=OFF
cmake --build build -j"$(nproc)" --target KEMR406T
exec ./build/src/KEMR406T
