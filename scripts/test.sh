#!/usr/bin/env bash
# Checks the style, then builds and runs every test: once as built for use
# (build/), once under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/ensure_packages.sh $(cat scripts/build_packages.txt scripts/test_packages.txt)
# The style first (clang-format, then clang-tidy after configuring build/):
# a finding fails the run before the long builds.
bash scripts/check_style.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELSCAN_SANITIZE=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
bash fuzz/replay_corpus.sh
echo "pelscan: all tests passed"
