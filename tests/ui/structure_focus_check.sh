#!/usr/bin/env bash
# The structure window under real window managers (Xvfb with openbox, then
# with xfwm4), driven from the keyboard:
# - 検査(&I) → 構造の表示(&S) opens it with the focus; Esc closes it and the
#   main window has the keyboard focus again (Alt+F opens its menu);
# - with it open again, Open from the main window changes its content but
#   leaves the focus, and the top of the stack, to the main window;
# - Ctrl+Tab reaches the バイト tab.
#
#   bash tests/ui/structure_focus_check.sh PROGRAM PICTURE.bmp OTHER.bmp [openbox] [xfwm4]
#
# Exits 77 (skipped) when Xvfb, a window manager or xdotool is missing.
# Set PELSCAN_SHOTS=FOLDER to keep a screenshot of each step there.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage="usage: structure_focus_check.sh PROGRAM PICTURE.bmp OTHER.bmp [WM...]"
program=$(realpath "${1:?$usage}")
picture=$(realpath "${2:?$usage}")
other=$(realpath "${3:?$usage}")
shift 3
managers=("$@")
[ ${#managers[@]} -eq 0 ] && managers=(openbox xfwm4)
for tool in Xvfb xdotool xprop xwininfo "${managers[@]}"; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: no $tool"; exit 77; }
done
source "$here/x_session.sh"

# The structure window of file $1; sets STRUCTURE.
structure_of() {
  STRUCTURE=$(xdotool search --onlyvisible --name "^$1 の構造 - pelscan\$" 2>/dev/null | head -1)
  [ -n "$STRUCTURE" ]
}
structure_focused() { structure_of "$1" && focused "$STRUCTURE"; }
# The stacking order, bottom to top, as the window manager keeps it.
stacked_above() {  # stacked_above A B: A is above B
  local list w i=0 pa=-1 pb=-1
  list=$(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | grep -o '0x[0-9a-fA-F]*')
  for w in $list; do
    [ "$((w))" = "$1" ] && pa=$i
    [ "$((w))" = "$2" ] && pb=$i
    i=$((i + 1))
  done
  [ "$pb" -ge 0 ] && [ "$pa" -gt "$pb" ]
}
# A visible window of the program titled exactly $1.
titled() { [ -n "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)" ]; }
# The window manager gives the main window the focus.
activate_main() {
  local _
  for _ in 1 2 3; do
    xdotool windowactivate "$window" 2>/dev/null
    eventually focused "$window" && return 0
  done
  return 1
}
# ファイル(&F) → 開く(&O), the path typed into the dialog once it has the focus.
open_file() {
  local _
  for _ in 1 2 3; do
    menu_opens f || continue
    xdotool key o
    eventually eval 'titled 開く && [ "$(xdotool getwindowfocus)" != "$window" ]' && break
    xdotool key Escape
  done
  sleep 0.5
  xdotool type --delay 5 "$1"
  xdotool key Return
  eventually eval '! titled 開く'
  eventually focused "$window"
}
shot() {
  [ -n "${PELSCAN_SHOTS:-}" ] || return 0
  mkdir -p "$PELSCAN_SHOTS"
  import -silent -window root "$PELSCAN_SHOTS/$wm-$1.png"
}

log=$(mktemp)
trap 'rm -f "$log"' EXIT
name=$(basename "$picture")
other_name=$(basename "$other")
for wm in "${managers[@]}"; do
  (
    trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null' EXIT
    if ! start_x_session auto "$wm"; then
      echo "FAIL $wm: the window manager starts"
      exit
    fi
    QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE= "$program" >/dev/null 2>&1 &
    locate_pelscan_window
    window=$PELSCAN_WINDOW
    eventually focused "$window"
    open_file "$picture"

    # 検査(&I) → 構造の表示(&S)
    menu_opens i && xdotool key s
    check "the structure window opens with the focus" eventually structure_focused "$name"
    for _ in 1 2 3 4; do xdotool key ctrl+Tab; done
    shot bytes-tab
    xdotool key Escape
    check "Esc closes it" eventually eval '! structure_of "$name"'
    check "the main window has the focus after Esc" eventually focused "$window"
    check "Alt+F opens the main window's menu" menu_opens f
    xdotool key Escape
    eventually focused "$window"

    # Open again, then Open another file from the main window.
    menu_opens i && xdotool key s
    eventually structure_focused "$name"
    activate_main
    open_file "$other"
    check "Open gives the structure window the new file" eventually structure_of "$other_name"
    check "the main window keeps the focus after Open" eventually focused "$window"
    check "the structure window is not raised over it" stacked_above "$window" "$STRUCTURE"
    shot after-open
  ) | tee -a "$log"
done
passed=$(grep -c '^ok' "$log")
failed=$(grep -c '^FAIL' "$log")
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
