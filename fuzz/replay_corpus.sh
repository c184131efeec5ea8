#!/usr/bin/env bash
# Builds the fuzz targets (clang-14, build-fuzz/) and runs each once over every
# seed: the generated small files, the bmpsuite images and the inputs in
# fuzz/regressions/ that once broke something. Takes a few seconds; fails on the
# first input that crashes or breaks a checked promise.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(header_listing_fuzzer controller_fuzzer decoder_fuzzer converter_fuzzer)

source fuzz/configure_build.sh
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"
rm -rf build-fuzz/seeds
python3 fuzz/make_seeds.py build-fuzz/seeds

inputs=()
while IFS= read -r -d '' file; do inputs+=("$file"); done < <(
  find build-fuzz/seeds "$bmpsuite"/g "$bmpsuite"/q "$bmpsuite"/b "$bmpsuite"/x fuzz/regressions \
    -type f ! -name '*.md' -print0 2>/dev/null | sort -z)
[ ${#inputs[@]} -gt 0 ] || { echo "pelscan: no fuzz seeds found" >&2; exit 1; }
for target in "${targets[@]}"; do
  if ! "build-fuzz/fuzz/$target" "${inputs[@]}" >build-fuzz/replay-$target.log 2>&1; then
    tail -40 "build-fuzz/replay-$target.log" >&2
    echo "pelscan: $target failed on a seed; log in build-fuzz/replay-$target.log" >&2
    exit 1
  fi
done
echo "pelscan: ${#inputs[@]} fuzz seeds replayed through ${targets[*]}"
