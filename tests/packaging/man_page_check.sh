#!/usr/bin/env bash
# The man pages and the bash completion follow the programs' --help: every
# subcommand and option that the help names appears in them. Both pages render
# without a warning from man or groff, every subcommand has a paragraph of its
# own, and pelscan(1) names every entry of the 検査 menu.
#
#   bash tests/packaging/man_page_check.sh PELSCAN_CLI PELSCAN MAN_FOLDER COMPLETION_SCRIPT \
#        MENU_CAPTIONS_HEADER
set -euo pipefail
cli=$1
window=$2
man=$3
completion=$4
captions=$5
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
  expect "$page renders in groff without warnings" \
    test -z "$(groff -ww -z -k -Tutf8 -man "$man/$page" 2>&1)"
done
# One section of a rendered page, without its heading.
rendered_section() {  # rendered_section PAGE HEADING
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$1" 2>/dev/null |
    awk -v heading="$2" '/^[A-Z]/ { on = ($0 == heading); next } on'
}

cli_help=$("$cli" --help)
cli_page=$(plain "$man/pelscan-cli.1")
completion_text=$(cat "$completion")
subcommands=$(grep -oE '^  pelscan-cli [a-z]+' <<<"$cli_help" | awk '{print $2}' | sort -u)
[ -n "$subcommands" ] || { echo "FAIL no subcommand in pelscan-cli --help"; exit 1; }
subcommand_tags=$(rendered_section "$man/pelscan-cli.1" SUBCOMMANDS | grep -E '^ {7}pelscan-cli ')
for sub in $subcommands; do
  expect "pelscan-cli(1) describes $sub" has_word "pelscan-cli $sub" "$cli_page"
  expect "pelscan-cli(1) gives $sub a paragraph of its own" \
    grep -qE "^ {7}pelscan-cli $sub( |\$)" <<<"$subcommand_tags"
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
# The 検査 menu's entries, without their mnemonics and dots.
menu_entries=$(awk '/kCheck = /{on=1} on && /^$/{exit} on' "$captions" | grep -o '"[^"]*"' |
  tr -d '"' | sed -E 's/\(&.\)//; s/\.\.\.$//')
[ -n "$menu_entries" ] || { echo "FAIL no 検査 menu entry in $captions"; exit 1; }
while read -r entry; do
  expect "pelscan(1) names $entry" grep -qF "$entry" <<<"$window_page"
done <<<"$menu_entries"
[ "$failed" -eq 0 ]
