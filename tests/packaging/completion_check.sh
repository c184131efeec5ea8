#!/usr/bin/env bash
# Completes a few command lines with pelscan-cli's bash completion as bash
# would: the words so far in COMP_WORDS, the word being completed at
# COMP_CWORD, then the completion function's COMPREPLY.
#
#   bash tests/packaging/completion_check.sh COMPLETION_SCRIPT
set -uo pipefail
source "$1"
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/a.bmp" "$work/b.bmp"

words() {  # the words, sorted, on one line
  [ $# -eq 0 ] || printf '%s\n' "$@" | sort | paste -sd ' '
}

expect() {  # expect "EXPECTED REPLIES" WORD...
  local expected=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMPREPLY=()
  _pelscan_cli
  local got
  got=$(words "${COMPREPLY[@]}")
  expected=$(words $expected)
  if [[ $got == "$expected" ]]; then
    echo "ok   [$*] -> $got"
  else
    echo "FAIL [$*] -> '$got', expected '$expected'"
    failed=1
  fi
}

expect "header palette frequency grey rotate render fields layout check stats repair diff dump convert profile report" pelscan-cli ""
expect "check" pelscan-cli ch
expect "fields frequency" pelscan-cli f
expect "--version" pelscan-cli --v
expect "-h" pelscan-cli -h
expect "--help --version" pelscan-cli --
expect "gpl jasc riff act csv" pelscan-cli palette a.bmp --format ""
expect "jasc" pelscan-cli palette a.bmp --format j
expect "--format" pelscan-cli palette a.bmp --f
expect "error warning info" pelscan-cli check -q ""
expect "warning" pelscan-cli check -q w
expect "--json" pelscan-cli check --j
expect "csv" pelscan-cli check --format c
expect "json junit" pelscan-cli report --format j
expect "--box" pelscan-cli render a.bmp b.png --b
expect "--limit" pelscan-cli diff a.bmp b.bmp --l
expect "--offset" pelscan-cli dump a.bmp --o
expect "" pelscan-cli dump a.bmp --length ""
expect "--index" pelscan-cli render a.bmp b.png --i
expect "core os2 info v4 v5" pelscan-cli convert a.bmp b.bmp --header ""
expect "rle" pelscan-cli convert a.bmp b.bmp --compression r
expect "--drop-alpha" pelscan-cli convert a.bmp b.bmp --d
expect "" pelscan-cli grey --j
expect "" pelscan-cli nosuch --j
expect "$work/a.bmp $work/b.bmp" pelscan-cli header "$work/"
[ "$failed" -eq 0 ]
