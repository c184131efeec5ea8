#!/usr/bin/env bash
# Fuzzes each target for a set time, one after the other, in one process each.
#
#   bash fuzz/run_fuzz.sh SECONDS [TARGET...]
#
# TARGET: header_listing_fuzzer, controller_fuzzer, decoder_fuzzer, converter_fuzzer (default: all four). Builds
# build-fuzz/ with clang-14, writes the seed corpus, and starts each target from
# its own growing corpus in build-fuzz/runs/TARGET/corpus plus the seeds and the
# bmpsuite images. Logs go to build-fuzz/runs/TARGET/fuzz.log, crashing inputs to
# build-fuzz/runs/TARGET/crash-*. Replay one with: build-fuzz/fuzz/TARGET FILE
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: bash fuzz/run_fuzz.sh SECONDS [TARGET...]}
shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(header_listing_fuzzer controller_fuzzer decoder_fuzzer converter_fuzzer)

source fuzz/configure_build.sh
cmake --build build-fuzz -j 2 --target "${targets[@]}"
python3 fuzz/make_seeds.py build-fuzz/seeds

for target in "${targets[@]}"; do
  run=build-fuzz/runs/$target
  mkdir -p "$run/corpus"
  # A copy of the program, so a rebuild during a long run does not pull it away.
  cp "build-fuzz/fuzz/$target" "$run/$target"
  seed_dirs=("$(realpath build-fuzz/seeds)")
  for sub in g q b x; do seed_dirs+=("$(realpath "$bmpsuite/$sub")"); done
  echo "pelscan: fuzzing $target for $seconds s, log in $run/fuzz.log"
  # Inputs up to 16 KiB; a single allocation above 64 MiB counts as a finding,
  # since no input that small may make the program allocate that much. The
  # decoder, the largest parser of outside bytes, takes inputs up to 64 KiB.
  # Its memory as a whole is not capped at 64 MiB: a 64 KiB run-length file
  # may rightly describe 8 million pixels, which decode_bmp keeps in several
  # planes (and AddressSanitizer keeps freed memory for a while).
  max_len=16384
  if [ "$target" = decoder_fuzzer ]; then max_len=65536; fi
  (cd "$run" && "./$target" -max_total_time="$seconds" -max_len=$max_len -timeout=20 \
      -malloc_limit_mb=64 -rss_limit_mb=1024 -print_final_stats=1 -artifact_prefix=./ \
      corpus "${seed_dirs[@]}") >"$run/fuzz.log" 2>&1 || {
    echo "pelscan: $target stopped with a finding; see $run/fuzz.log" >&2
  }
done
