#!/usr/bin/env bash
# What a daily user meets in the real window under real window managers (Xvfb
# with openbox, then with xfwm4), driven from the keyboard:
# - the listing box is emptied when another file is opened: after a check
#   report and after a comparison;
# - the Open and Save As dialogs are wide enough for their columns, start in
#   the folder of the file chosen last (a later run included: the settings
#   are kept), and Save As adds ".bmp" to a name typed without an extension;
# - 修復して保存 of a file with nothing to repair says so without a dialog,
#   and of a repairable one suggests NAME-repaired.bmp beside it.
#
#   bash tests/ui/daily_use_check.sh PROGRAM BMPSUITE_FOLDER [openbox] [xfwm4]
#
# Exits 77 (skipped) when Xvfb, a window manager, xdotool or xclip is missing.
# Set PELSCAN_SHOTS=FOLDER to keep a screenshot of each step there.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage="usage: daily_use_check.sh PROGRAM BMPSUITE_FOLDER [WM...]"
program=$(realpath "${1:?$usage}")
suite=$(realpath "${2:?$usage}")
shift 2
managers=("$@")
[ ${#managers[@]} -eq 0 ] && managers=(openbox xfwm4)
for tool in Xvfb xdotool xprop xwininfo xclip "${managers[@]}"; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: no $tool"; exit 77; }
done
source "$here/x_session.sh"

# A visible window titled exactly $1 other than the main window; sets DIALOG.
dialog_titled() {
  DIALOG=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "$window" | head -1)
  [ -n "$DIALOG" ]
}
dialog_focused() { dialog_titled "$1" && focused "$DIALOG"; }
# The dialog in DIALOG is at least $1 x $2 pixels.
dialog_at_least() {
  local info
  info=$(xwininfo -id "$DIALOG")
  [ "$(awk '/Width:/ {print $2}' <<<"$info")" -ge "$1" ] &&
    [ "$(awk '/Height:/ {print $2}' <<<"$info")" -ge "$2" ]
}
shot() {
  [ -n "${PELSCAN_SHOTS:-}" ] || return 0
  mkdir -p "$PELSCAN_SHOTS"
  import -silent -window root "$PELSCAN_SHOTS/$wm-$1.png"
}
# Opens the menu of Alt+$1 and presses $2; waits for a dialog titled $3 with the focus.
dialog_from_menu() {
  local _
  for _ in 1 2 3; do
    menu_opens "$1" || continue
    xdotool key "$2"
    eventually dialog_focused "$3" && return 0
    xdotool key Escape
  done
  return 1
}
# Types $1 into the focused dialog and accepts it; waits for the focus to come back.
answer() {
  sleep 0.5
  xdotool type --delay 5 "$1"
  xdotool key Return
  eventually focused "$window"
}
# The listing box's whole text, copied with Ctrl+A, Ctrl+C; empty when it is.
listing_text() {
  printf 'nothing copied' | xclip -selection clipboard -loops 1 -i
  xdotool mousemove $((X + 256 + 100)) $((Y + MENU + 24 + 100)) click 1
  xdotool key ctrl+a ctrl+c
  sleep 0.3
  local text
  text=$(xclip -selection clipboard -o 2>/dev/null)
  [ "$text" = "nothing copied" ] && text=""
  printf '%s' "$text"
}
listing_has() { grep -qF -- "$1" <<<"$(listing_text)"; }
listing_empty() { [ -z "$(listing_text)" ]; }
start_program() {
  QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE= HOME=$home \
    XDG_CONFIG_HOME=$home/config "$program" >/dev/null 2>&1 &
  locate_pelscan_window
  window=$PELSCAN_WINDOW
  eventually focused "$window"
}

log=$(mktemp)
trap 'rm -f "$log"' EXIT
for wm in "${managers[@]}"; do
  (
    home=$(mktemp -d)
    trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$home"' EXIT
    pictures=$home/pictures
    mkdir -p "$pictures"
    cp "$suite/g/rgb32bf.bmp" "$suite/g/pal1.bmp" "$suite/g/pal8.bmp" \
      "$suite/b/badfilesize.bmp" "$pictures/"
    if ! start_x_session auto "$wm"; then
      echo "FAIL $wm: the window manager starts"
      exit
    fi
    start_program

    # 開く: the whole path; the dialog is wide enough for its columns.
    check "the Open dialog" dialog_from_menu f o 開く
    check "the Open dialog is at least 760 x 480" dialog_at_least 760 480
    shot open-dialog
    answer "$pictures/rgb32bf.bmp"
    # 検査 → ファイルの検査, then another file: the listing box is emptied.
    menu_opens i && xdotool key c
    check "the check report is listed" eventually listing_has "件・"
    shot check-report
    # Only the name: the dialog starts in the folder of the file chosen last.
    check "the Open dialog again" dialog_from_menu f o 開く
    answer pal1.bmp
    check "the second file opens from the last folder" \
      eventually eval 'xdotool getwindowname "$window" | grep -qF "$pictures/pal1.bmp - pelscan"'
    check "the check report is gone after Open" listing_empty
    shot after-open

    # ファイルと比較, then Open: the comparison goes too.
    check "the compare dialog" dialog_from_menu i d 開く
    answer pal8.bmp
    check "the comparison is listed" eventually listing_has "pal1.bmp ->"
    shot compare-report
    check "the Open dialog a third time" dialog_from_menu f o 開く
    answer rgb32bf.bmp
    check "the comparison is gone after Open" listing_empty

    # 名前をつけて保存: a name without an extension gets ".bmp", in the last folder.
    check "the Save As dialog" dialog_from_menu f a 名前をつけて保存
    check "the Save As dialog is at least 760 x 480" dialog_at_least 760 480
    shot save-dialog
    answer saved_rot
    check "Save As wrote saved_rot.bmp in the last folder" eventually test -f "$pictures/saved_rot.bmp"

    # 修復して保存: nothing to repair is said at once; a repairable file gets a dialog.
    menu_opens i && xdotool key r
    check "nothing to repair: a message, no dialog" eventually dialog_focused pelscan
    shot repair-nothing
    xdotool key Return
    eventually focused "$window"
    check "the Open dialog for a repairable file" dialog_from_menu f o 開く
    answer badfilesize.bmp
    check "the repair's Save dialog" dialog_from_menu i r 修復したコピーを保存
    shot repair-dialog
    xdotool key Return
    check "the suggested name is saved beside the file" \
      eventually test -f "$pictures/badfilesize-repaired.bmp"
    eventually dialog_focused pelscan && xdotool key Return
    eventually focused "$window"

    # A later run starts its dialogs in the same folder.
    menu_opens f && xdotool key x
    eventually eval '! xdotool search --onlyvisible --name "pelscan" >/dev/null'
    start_program
    check "the Open dialog of a later run" dialog_from_menu f o 開く
    answer pal8.bmp
    check "a later run opens from the last folder" \
      eventually eval 'xdotool getwindowname "$window" | grep -qF "$pictures/pal8.bmp - pelscan"'
  ) | tee -a "$log"
done
passed=$(grep -c '^ok' "$log")
failed=$(grep -c '^FAIL' "$log")
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
