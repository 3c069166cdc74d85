#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing.
#   install-deps.sh       what building and running the program need
#   install-deps.sh test  that, and the test tools: clang and its sanitizer and fuzzer runtime,
#                         the benchmark library, Xvfb, locales, Python
set -euo pipefail
pkgs=(
  build-essential cmake pkg-config
  qtbase5-dev qtbase5-dev-tools libqt5serialport5-dev libqt5svg5
  libhidapi-dev libudev-dev
  fonts-wqy-microhei
)
if [ "${1:-}" = "test" ]; then
  pkgs+=(clang libclang-rt-14-dev libbenchmark-dev xvfb xauth locales python3)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
