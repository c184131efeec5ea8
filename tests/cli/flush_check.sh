#!/usr/bin/env bash
# When pelscan-cli repair flushes OUT to the disk: a file it writes over an
# existing one is flushed before it takes the old one's name, so a crash
# leaves the old file or the new one whole; a new OUT replaces nothing and is
# not flushed (as with cp). Watched with strace.
#
#   bash tests/cli/flush_check.sh PELSCAN_CLI REPAIRABLE.bmp
#
# Exits 77 (skipped) when strace is missing or may not trace here.
set -uo pipefail
cli=${1:?usage: flush_check.sh PELSCAN_CLI REPAIRABLE.bmp}
file=${2:?usage: flush_check.sh PELSCAN_CLI REPAIRABLE.bmp}
command -v strace >/dev/null 2>&1 || { echo "skipped: no strace"; exit 77; }
strace -o /dev/null true 2>/dev/null || { echo "skipped: strace may not trace here"; exit 77; }
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

# The flushes and renames of one repair into OUT, in order, one word a call.
# (The leak checker of a sanitizer build cannot run under a tracer.)
calls() {
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    strace -f -o "$folder/trace" -e trace=fsync,fdatasync,rename,renameat,renameat2 \
    "$cli" repair "$file" "$1" >/dev/null || return 1
  grep -oE '(fsync|fdatasync|rename[a-z0-9]*)\(' "$folder/trace" | tr -d '(' | tr '\n' ' '
}

failed=0
expect() {  # expect NAME ACTUAL EXPECTED
  if [ "$2" = "$3" ]; then
    echo "ok   $1"
  else
    echo "FAIL $1: calls '$2', expected '$3'"
    failed=1
  fi
}
expect "a new OUT is renamed into place without a flush" "$(calls "$folder/out.bmp")" "rename "
expect "over an existing OUT, the flush comes before the rename" "$(calls "$folder/out.bmp")" "fsync rename "
exit "$failed"
