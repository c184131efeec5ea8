#!/usr/bin/env bash
# Checks the thumbnailer entry's form (desktop-file-validate knows only
# desktop entries), then runs the thumbnailer entry's command as a file manager would (%i the
# picture, %o the thumbnail, %s the size asked for) on every g/, q/ and x/ file
# of the public suite: each gets a thumbnail, a PNG no larger than asked.
#
#   bash tests/packaging/thumbnailer_check.sh THUMBNAILER PELSCAN_CLI BMPSUITE_FOLDER DESKTOP_ENTRY
set -uo pipefail
entry=$1
cli=$2
suite=$3
size=128
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

key() { sed -n "s/^$1=//p" "$2"; }
[ "$(head -1 "$entry")" = "[Thumbnailer Entry]" ] || { echo "FAIL not a thumbnailer entry"; failed=1; }
[ "$(key TryExec "$entry")" = pelscan-cli ] || { echo "FAIL TryExec"; failed=1; }
[ "$(grep -c '^\[' "$entry")" -eq 1 ] || { echo "FAIL more than one group"; failed=1; }
[ "$(key MimeType "$entry")" = "$(key MimeType "$4")" ] ||
  { echo "FAIL the thumbnailer and the desktop entry name different types"; failed=1; }

exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ -n "$exec_line" ] || { echo "FAIL no Exec line in $entry"; exit 1; }
# The program named by TryExec and Exec is the one just built.
mkdir "$work/bin"
ln -s "$(realpath "$cli")" "$work/bin/pelscan-cli"

made=0
refused=0
for picture in "$suite"/g/*.bmp "$suite"/q/*.bmp "$suite"/x/*.bmp; do
  thumbnail="$work/$(basename "$picture").png"
  read -r -a words <<<"$exec_line"
  args=()
  for word in "${words[@]}"; do
    word=${word//%i/$picture}
    word=${word//%o/$thumbnail}
    args+=("${word//%s/$size}")
  done
  if PATH="$work/bin:$PATH" "${args[@]}" >/dev/null 2>"$work/err"; then
    dims=$(file -b "$thumbnail" | sed -nE 's/^PNG image data, ([0-9]+) x ([0-9]+),.*/\1 \2/p')
    read -r width height <<<"$dims"
    if [ -z "$dims" ] || [ "$width" -gt $size ] || [ "$height" -gt $size ] || [ "$width" -lt 1 ]; then
      echo "FAIL $picture: $(file -b "$thumbnail")"
      failed=1
    fi
    made=$((made + 1))
  else
    refused=$((refused + 1))
    echo "no thumbnail for $picture: $(head -1 "$work/err")"
    # Every variant of the good, questionable and other folders is pictured.
    failed=1
    echo "FAIL no thumbnail for a file render pictures"
    [ ! -e "$thumbnail" ] || { echo "FAIL $thumbnail left behind"; failed=1; }
  fi
done
echo "thumbnails made: $made, refused: $refused"
[ "$made" -gt 0 ] || failed=1
[ "$failed" -eq 0 ]
