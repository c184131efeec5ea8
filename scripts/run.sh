#!/usr/bin/env bash
# Builds pelscan into build/ and starts it (build/pelscan).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/ensure_packages.sh $(cat scripts/build_packages.txt)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target pelscan pelscan-cli
exec ./build/pelscan
