#!/usr/bin/env bash
# The man pages and the bash completion follow the programs' --help: every
# subcommand and option that the help names appears in them.
#
#   bash tests/packaging/man_page_check.sh PELSCAN_CLI PELSCAN MAN_FOLDER COMPLETION_SCRIPT
set -euo pipefail
cli=$1
window=$2
man=$3
completion=$4
failed=0
expect() {  # expect WHAT COMMAND...
  if "${@:2}"; then echo "ok   $1"; else echo "FAIL $1"; failed=1; fi
}

# The roff source as words: "\-" is a dash, font changes go.
plain() { sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$1"; }
# The options a help text names: words that start with one or two dashes.
options_of() { grep -oE -- '(^|[^A-Za-z0-9-])--?[a-z][a-z-]*' | sed -E 's/^[^-]//' | sort -u; }
has_word() {  # has_word WORD TEXT
  grep -qE -- "(^|[^A-Za-z0-9-])$1([^A-Za-z0-9-]|\$)" <<<"$2"
}

for page in pelscan.1 pelscan-cli.1; do
  expect "$page renders without warnings" \
    test -z "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man/$page" 2>&1 >/dev/null)"
done

cli_help=$("$cli" --help)
cli_page=$(plain "$man/pelscan-cli.1")
completion_text=$(cat "$completion")
subcommands=$(grep -oE '^  pelscan-cli [a-z]+' <<<"$cli_help" | awk '{print $2}' | sort -u)
[ -n "$subcommands" ] || { echo "FAIL no subcommand in pelscan-cli --help"; exit 1; }
for sub in $subcommands; do
  expect "pelscan-cli(1) describes $sub" has_word "pelscan-cli $sub" "$cli_page"
  expect "the completion offers $sub" has_word "$sub" "$completion_text"
done
for option in $(options_of <<<"$cli_help"); do
  expect "pelscan-cli(1) describes $option" has_word "$option" "$cli_page"
  expect "the completion offers $option" has_word "$option" "$completion_text"
done

window_page=$(plain "$man/pelscan.1")
for option in $("$window" --help | options_of); do
  expect "pelscan(1) describes $option" has_word "$option" "$window_page"
done
[ "$failed" -eq 0 ]
