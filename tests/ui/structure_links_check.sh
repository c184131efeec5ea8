#!/usr/bin/env bash
# The structure window's links under real window managers (Xvfb with openbox,
# then with xfwm4), read back through Ctrl+C and the clipboard:
# - g/pal1.bmp: the pointer on pixel (3, 0) names "ビット 4-4"; a click marks
#   that bit in バイト;
# - q/pal4rletrns.bmp: a click on pixel (5, 5) selects the whole code "09 22";
# - g/pal8.bmp: the カラーテーブル row of 配置 chooses its group in フィールド;
#   the 情報ヘッダ row of フィールド selects its 40 bytes in バイト;
# - clicking pixels of a run-length and a 1-bit picture leaves the window's
#   size and place as they were.
#
#   bash tests/ui/structure_links_check.sh PROGRAM SUITE_DIR [openbox] [xfwm4]
#
# Exits 77 (skipped) when Xvfb, a window manager, xdotool or xclip is missing.
# Set PELSCAN_SHOTS=FOLDER to keep a screenshot of each step there.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage="usage: structure_links_check.sh PROGRAM SUITE_DIR [WM...]"
program=$(realpath "${1:?$usage}")
suite=$(realpath "${2:?$usage}")
shift 2
managers=("$@")
[ ${#managers[@]} -eq 0 ] && managers=(openbox xfwm4)
for tool in Xvfb xdotool xprop xwininfo xclip "${managers[@]}"; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: no $tool"; exit 77; }
done
source "$here/x_session.sh"

shot() {
  [ -n "${PELSCAN_SHOTS:-}" ] || return 0
  mkdir -p "$PELSCAN_SHOTS"
  import -silent -window root "$PELSCAN_SHOTS/$wm-$1.png"
}
# What Ctrl+C puts on the clipboard from the structure window's tab in front.
copied() {
  printf '' | xclip -selection clipboard >/dev/null 2>&1
  xdotool key ctrl+c
  sleep 0.3
  xclip -o -selection clipboard 2>/dev/null
}
# The structure window's width, height and place on the screen.
geometry() {
  [ -n "$STRUCTURE" ] || return 1
  xwininfo -id "$STRUCTURE" |
    awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
         /Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h "+" x "+" y}'
}
tab() {  # tab N: the structure window's tab N (0 フィールド ... 5 検査), by Ctrl+Tab
  local _
  for _ in $(seq 1 $(( ($1 - CURRENT_TAB + 6) % 6 ))); do xdotool key ctrl+Tab; sleep 0.1; done
  CURRENT_TAB=$1
  sleep 0.4
}
# The pixel under window point ($1, $2) of 画素, as "X Y" from the probe line.
probe_at() {
  xdotool mousemove --window "$STRUCTURE" "$1" "$2"
  sleep 0.2
  copied | sed -n 's/^x \([0-9]*\), y \([0-9]*\).*/\1 \2/p'
}
# Moves the pointer onto pixel ($1, $2) of 画素; sets PX and PY (window points).
point_at_pixel() {
  local a b c d zoom _
  read -r a b <<<"$(probe_at 300 150)"
  read -r c d <<<"$(probe_at 500 300)"
  [ -n "$a" ] && [ -n "$c" ] && [ "$c" -gt "$a" ] || return 1
  zoom=$(( 200 / (c - a) ))
  PX=$(( 300 + ($1 - a) * zoom ))
  PY=$(( 150 + ($2 - b) * zoom ))
  for _ in 1 2 3 4 5 6 7 8; do
    read -r c d <<<"$(probe_at "$PX" "$PY")"
    [ "$c" = "$1" ] && [ "$d" = "$2" ] && return 0
    [ -n "$c" ] || return 1
    PX=$(( PX + ($1 > c ? 1 : ($1 < c ? -1 : 0)) * (zoom + 1) / 2 ))
    PY=$(( PY + ($2 > d ? 1 : ($2 < d ? -1 : 0)) * (zoom + 1) / 2 ))
  done
  return 1
}
# A row of the table or tree in front whose Ctrl+C text starts with $1,
# looked for by clicking down column x = $2 from y = $3; sets ROW_Y.
click_row() {
  local y
  for y in $(seq "$3" 6 460); do
    xdotool mousemove --window "$STRUCTURE" "$2" "$y" click 1
    sleep 0.15
    if copied | head -1 | grep -q "^$1"; then
      ROW_Y=$y
      return 0
    fi
  done
  return 1
}
# A visible window of the program titled exactly $1.
titled() { [ -n "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)" ]; }
# Starts the program, opens file $1 with ファイル → 開く and then its structure
# window; sets STRUCTURE.
structure_window_of() {
  local _
  QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE= "$program" >/dev/null 2>&1 &
  PROGRAM_PID=$!
  locate_pelscan_window
  eventually focused "$PELSCAN_WINDOW"
  for _ in 1 2 3; do
    menu_opens f || continue
    xdotool key o
    eventually eval 'titled 開く && [ "$(xdotool getwindowfocus)" != "$PELSCAN_WINDOW" ]' && break
    xdotool key Escape
  done
  sleep 0.5
  xdotool type --delay 5 "$1"
  xdotool key Return
  eventually eval '! titled 開く'
  eventually focused "$PELSCAN_WINDOW"
  menu_opens i && xdotool key s
  STRUCTURE_TITLE="^$(basename "$1") の構造 - pelscan\$"
  eventually eval 'STRUCTURE=$(xdotool search --onlyvisible --name "$STRUCTURE_TITLE" | head -1); [ -n "$STRUCTURE" ]'
  xdotool windowactivate --sync "$STRUCTURE" 2>/dev/null
  CURRENT_TAB=0
  sleep 0.5
}
close_program() {
  kill "$PROGRAM_PID" 2>/dev/null
  wait "$PROGRAM_PID" 2>/dev/null
}
same_geometry() { [ "$(geometry)" = "$1" ]; }
clicks_keep_the_window() {  # clicks 12 pixels in 画素, then looks at the window
  local before i
  before=$(geometry)
  for i in $(seq 0 11); do
    xdotool mousemove --window "$STRUCTURE" $((200 + i * 30)) $((120 + i * 15)) click 1
    sleep 0.2
  done
  tab 4
  sleep 0.5
  same_geometry "$before" || { echo "  $before -> $(geometry)" >&2; return 1; }
}

log=$(mktemp)
trap 'rm -f "$log"' EXIT
for wm in "${managers[@]}"; do
  (
    trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null' EXIT
    if ! start_x_session auto "$wm"; then
      echo "FAIL $wm: the window manager starts"
      exit
    fi

    # Item: bits of a 1-bit pixel, counted from the byte's low bit, marked in バイト.
    structure_window_of "$suite/g/pal1.bmp"
    tab 3
    check "the pointer finds pixel (3, 0) of pal1.bmp" point_at_pixel 3 0
    probe=$(copied)
    check "its probe line says ビット 4-4 ($probe)" grep -q 'ビット 4-4$' <<<"$probe"
    xdotool click 1
    sleep 0.3
    tab 4
    check "a click selects its one byte in バイト" eval '[ "$(copied | wc -w)" = 1 ]'
    shot pal1-bit
    tab 3
    check "clicking pixels of a 1-bit picture keeps the window's size" clicks_keep_the_window
    close_program

    # Item: a run-length pixel selects its whole code.
    structure_window_of "$suite/q/pal4rletrns.bmp"
    tab 3
    check "the pointer finds pixel (5, 5) of pal4rletrns.bmp" point_at_pixel 5 5
    xdotool click 1
    sleep 0.3
    tab 4
    bytes=$(copied)
    check "a click selects the code 09 22 ($bytes)" [ "$bytes" = "09 22" ]
    shot pal4rletrns-code
    tab 3
    check "clicking pixels of an RLE4 picture keeps the window's size" clicks_keep_the_window
    shot pal4rletrns-status
    close_program

    # Item: links from 配置 to フィールド, and from a group row to バイト.
    structure_window_of "$suite/g/pal8.bmp"
    tab 1
    check "the カラーテーブル row of 配置 is found" click_row 'カラーテーブル' 60 90
    tab 0
    field=$(copied | head -1)
    check "it chose the カラーテーブル group in フィールド ($field)" [ "$field" = "カラーテーブル" ]
    shot pal8-table-group
    check "the 情報ヘッダ row of フィールド is found" click_row '情報ヘッダ' 90 40
    tab 4
    bytes=$(copied)
    check "its 40 bytes are selected in バイト" eval '[ "$(wc -w <<<"$bytes")" = 40 ] && [ "${bytes:0:11}" = "28 00 00 00" ]'
    shot pal8-info-header-bytes
    close_program
  ) | tee -a "$log"
done
passed=$(grep -c '^ok' "$log")
failed=$(grep -c '^FAIL' "$log")
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
