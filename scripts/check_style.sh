#!/usr/bin/env bash
# Checks the style before anything is built: clang-format over every tracked
# C++ file, then clang-tidy (the checks in .clang-tidy) over src/*.cpp with the
# build's compile_commands.json.
#
#   scripts/check_style.sh [--all] [--build DIR] [src/FILE.cpp ...]
#
# clang-tidy reads the files named, or else only the files of src/ changed
# since the merge base with main (with the .cpp files that include a changed
# header), unless CI=true or --all is given, or the base cannot be found, or
# .clang-tidy or this script changed: then it reads all of src/.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
all=false
named=()
[ "${CI:-}" = true ] && all=true
while [ $# -gt 0 ]; do
  case "$1" in
    --all) all=true ;;
    --build) build="$2"; shift ;;
    -*) echo "usage: scripts/check_style.sh [--all] [--build DIR] [src/FILE.cpp ...]" >&2; exit 2 ;;
    *) named+=("$1") ;;
  esac
  shift
done
jobs=2

pick() { for tool in "$@"; do command -v "$tool" >/dev/null && { echo "$tool"; return; }; done
         echo "pelscan: none of $* is installed" >&2; exit 1; }
clang_format=$(pick clang-format-14 clang-format)
clang_tidy=$(pick clang-tidy-14 clang-tidy)

# --- clang-format ------------------------------------------------------------
mapfile -t cxx_files < <(git ls-files -- src tests fuzz bench tools |
                         grep -E '\.(cpp|hpp|h|cc|cxx|hh)$')
format_log=$(mktemp)
tidy_dir=$(mktemp -d)
trap 'rm -rf "$format_log" "$tidy_dir"' EXIT
format_fails=0
if ! "$clang_format" --dry-run --Werror "${cxx_files[@]}" 2>"$format_log"; then
  cat "$format_log"
  format_fails=$(grep -oE '^[^: ]+:[0-9]+:[0-9]+: error' "$format_log" | cut -d: -f1 | sort -u | wc -l)
fi

# --- clang-tidy --------------------------------------------------------------
# Which files: everything, or what changed since the merge base with main.
changed_files() {
  local base
  base=$(git merge-base HEAD main 2>/dev/null) || return 1
  {
    git diff --name-only "$base" -- src .clang-tidy scripts/check_style.sh
    git ls-files --others --exclude-standard -- src
  } | sort -u
}
if [ ${#named[@]} -gt 0 ]; then
  changed=$(printf '%s\n' "${named[@]}")
  all=false
elif ! $all; then
  if ! changed=$(changed_files); then
    echo "pelscan: no merge base with main; clang-tidy reads all of src/"
    all=true
  elif grep -qxE '\.clang-tidy|scripts/check_style\.sh' <<<"$changed"; then
    all=true
  fi
fi
if $all; then
  mapfile -t tidy_files < <(git ls-files -- 'src/*.cpp')
else
  # A changed header brings in the .cpp files that include it.
  mapfile -t tidy_files < <(
    {
      grep -E '^src/.*\.cpp$' <<<"$changed" || true
      for header in $(grep -E '^src/.*\.hpp$' <<<"$changed"); do
        git grep -l -F "#include \"${header#src/}\"" -- 'src/*.cpp' || true
      done
    } | sort -u | while read -r f; do [ -f "$f" ] && echo "$f"; done)
fi

# tidy needs the configured build: its compile_commands.json (configuring
# again is quick and keeps it in step with the CMake files) and, for the
# window, the moc output Qt's autogen step writes.
if [ -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" >/dev/null
else
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
if cmake --build "$build" --target help 2>/dev/null | grep -q '^pelscan_ui_autogen:'; then
  cmake --build "$build" --target pelscan_ui_autogen >/dev/null
fi

# Only files the build compiles are in the database (src/ui/ is left out
# when the window is not built).
db=$(cd "$build" && pwd)/compile_commands.json
in_db=()
for f in "${tidy_files[@]}"; do
  if grep -qF "\"file\": \"$PWD/$f\"" "$db"; then in_db+=("$f"); fi
done

# One log per file, read in order afterwards, so two jobs never interleave.
tidy_one() {
  local log
  log="$tidy_dir/$(tr / _ <<<"$1").log"
  "$clang_tidy" -p "$build" --quiet "$1" >"$log" 2>&1 || echo "$1" >>"$tidy_dir/failed"
}
export -f tidy_one
export clang_tidy build tidy_dir
tidy_start=$(date +%s)
if [ ${#in_db[@]} -gt 0 ]; then
  printf '%s\0' "${in_db[@]}" | xargs -0 -n 1 -P "$jobs" bash -c 'tidy_one "$1"' _
fi
tidy_seconds=$(($(date +%s) - tidy_start))

# A header's finding is printed by every file that includes it: print each
# finding once, with the header's path in src/ instead of the build's link.
for f in "${in_db[@]}"; do cat "$tidy_dir/$(tr / _ <<<"$f").log"; done |
  awk -v top="$PWD/" '
    index($0, top) == 1 { $0 = substr($0, length(top) + 1) }
    { sub(/^[^ :]*\/layers\/[a-z_]+\//, "src/") }
    /^[0-9]+ (warnings?|errors?) generated\.$/ { next }
    /^(Error while processing|error:)/ { print; next }
    /^[^ :]+:[0-9]+:[0-9]+: (warning|error):/ { show = !seen[$0]++ }
    show { print }' >"$tidy_dir/findings"
cat "$tidy_dir/findings"
tidy_findings=$(grep -cE '^[^ :]+:[0-9]+:[0-9]+: (warning|error):' "$tidy_dir/findings" || true)
tidy_failed=0
[ -f "$tidy_dir/failed" ] && tidy_failed=$(wc -l <"$tidy_dir/failed")

counts="clang-format: $format_fails of ${#cxx_files[@]} files need formatting;"
counts+=" clang-tidy: $tidy_findings finding(s) in ${#in_db[@]} files read (${tidy_seconds}s)"
[ "$tidy_failed" -ne 0 ] && counts+=", and it failed on $tidy_failed of them"
if [ "$format_fails" -ne 0 ] || [ "$tidy_findings" -ne 0 ] || [ "$tidy_failed" -ne 0 ]; then
  echo "pelscan: style check failed: $counts" >&2
  exit 1
fi
echo "pelscan: style clean: $counts"
