#!/usr/bin/env bash
# The real window under real window managers (Xvfb with openbox, then with
# xfwm4), in a locale that is not Japanese:
# - it has the keyboard focus when it appears and again after a message box,
#   the Open dialog and the Save As dialog, each driven from the keyboard;
# - the window manager offers no maximise, and minimise either is not offered
#   or does not lose the window (it comes back with the focus);
# - the toolkit's dialogs speak Japanese: the titles 開く and 名前をつけて保存.
#
#   bash tests/ui/window_manager_check.sh PROGRAM PICTURE.bmp [openbox] [xfwm4]
#
# Set PELSCAN_SHOTS=FOLDER to keep a screenshot of each step there.
# Needs: xvfb openbox xfwm4 dbus xdotool x11-utils (imagemagick for screenshots).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:?usage: window_manager_check.sh PROGRAM PICTURE.bmp [WM...]}")
picture=$(realpath "${2:?usage: window_manager_check.sh PROGRAM PICTURE.bmp [WM...]}")
shift 2
managers=("$@")
[ ${#managers[@]} -eq 0 ] && managers=(openbox xfwm4)
source "$here/x_session.sh"

active() { xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | grep -qi "$(printf '0x%x' "$1")\$\|$(printf '0x%x' "$1"),"; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
# A visible window titled exactly $1 other than the main window; sets DIALOG.
dialog_titled() {
  DIALOG=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "$window" | head -1)
  [ -n "$DIALOG" ]
}
dialog_focused() { dialog_titled "$1" && focused "$DIALOG"; }
allowed() { xprop -id "$window" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | grep -q "$1"; }
shot() {
  [ -n "${PELSCAN_SHOTS:-}" ] || return 0
  mkdir -p "$PELSCAN_SHOTS"
  import -silent -window root "$PELSCAN_SHOTS/$wm-$1.png"
}
# Opens a menu with Alt and its letter, then presses the entry's key.
menu_entry() {
  menu_opens "$1"
  xdotool key "$2"
}
# The window came back from minimising and holds the focus.
restored() { viewable "$window" && focused "$window"; }

log=$(mktemp)
trap 'rm -f "$log"' EXIT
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
    shot start

    check "focus at start" eventually focused "$window"
    check "_NET_ACTIVE_WINDOW names the window" eventually active "$window"
    check "no maximise offered" eval '! allowed _NET_WM_ACTION_MAXIMIZE'
    if allowed _NET_WM_ACTION_MINIMIZE; then
      xdotool windowminimize "$window"
      check "minimised, it comes back with the focus" eventually restored
    else
      check "no minimise offered" true
    fi

    # ヘルプ(&H) → ヘルプ: a message box titled pelscan.
    menu_entry h Return
    check "the message box has the focus" eventually dialog_focused pelscan
    shot message
    xdotool key Return
    check "focus back after the message box" eventually focused "$window"

    # ファイル(&F) → 開く(&O), then a file typed into the dialog.
    menu_entry f o
    check "the Open dialog is titled 開く and has the focus" eventually dialog_focused 開く
    shot open
    xdotool type --delay 5 "$picture"
    xdotool key Return
    check "focus back after the Open dialog" eventually focused "$window"

    # ファイル(&F) → 名前をつけて保存(&A), cancelled.
    menu_entry f a
    check "the Save As dialog is titled 名前をつけて保存" eventually dialog_focused 名前をつけて保存
    shot save
    xdotool key Escape
    check "focus back after the Save As dialog" eventually focused "$window"
    shot end
  ) | tee -a "$log"
done
passed=$(grep -c '^ok' "$log")
failed=$(grep -c '^FAIL' "$log")
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
