# Sourced by the fuzz scripts from the project's folder: configures build-fuzz/
# with clang-14 and sets $bmpsuite to the image folder of that build
# (PELSCAN_BMPSUITE_DIR in its CMake cache; pass -DPELSCAN_BMPSUITE_DIR=... to
# cmake once to use another folder).
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPELSCAN_BUILD_FUZZ=ON -DPELSCAN_BUILD_UI=OFF -DPELSCAN_BUILD_TESTS=OFF >/dev/null
bmpsuite=$(sed -n 's/^PELSCAN_BMPSUITE_DIR:[A-Z]*=//p' build-fuzz/CMakeCache.txt)
[ -d "$bmpsuite/g" ] || { echo "pelscan: no bmpsuite images in '$bmpsuite'" >&2; exit 1; }
