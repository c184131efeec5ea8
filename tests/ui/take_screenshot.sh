#!/usr/bin/env bash
# Real-window check: starts build/pelscan (or $1) under Xvfb with openbox,
# opens a BMP ($2) through the preview click and the Open dialog, lists its
# colour table, and saves a screenshot of the window ($3, default
# docs/screenshot.png). With "check" as $4 it lists the check report instead
# (検査 → ファイルの検査); with "check-menu" it also leaves the 検査 menu open.
# The title bar shows the picture's path: take it from a folder that says
# nothing of the machine, such as ~/画像.
# Needs: xvfb openbox xdotool x11-utils imagemagick fonts-ipafont-gothic.
set -euo pipefail
cd "$(dirname "$0")/../.."
program=${1:-build/pelscan}
picture=${2:-tests/data/bmpsuite/g/pal8.bmp}
output=${3:-docs/screenshot.png}
listing=${4:-palette}
picture=$(realpath "$picture")
display=:93

source tests/ui/x_session.sh
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
start_x_session "$display"
"$program" >/dev/null 2>&1 &
sleep 2
locate_pelscan_window
# The preview's middle: client (8 + 120, 24 + 90) under the menu bar.
xdotool mousemove $(( X + 128 )) $(( Y + MENU + 114 )) click 1
sleep 2
# The Open dialog has the keyboard focus in its file name field.
xdotool type --delay 20 "$picture"
xdotool key Return
sleep 2
# A path typed wrong (a character lost) leaves the dialog open: no picture.
title=$(xdotool getwindowname "$PELSCAN_WINDOW")
if [ "$title" != "$picture - pelscan" ]; then
  echo "not opened: the title is \"$title\"" >&2
  exit 1
fi
if [ "$listing" = check ] || [ "$listing" = check-menu ]; then
  xdotool mousemove $(( X + 500 )) $(( Y + 5 ))
  xdotool windowactivate --sync "$PELSCAN_WINDOW"
  xdotool key alt+i
  sleep 0.5
  xdotool key c
  sleep 1
  if [ "$listing" = check-menu ]; then
    xdotool key alt+i
    sleep 1
  fi
else
  # 表示: the colour table listing.
  xdotool mousemove $(( X + 312 )) $(( Y + MENU + 216 )) click 1
  sleep 1
  xdotool mousemove $(( X + 500 )) $(( Y + 5 ))
  sleep 0.5
fi

mkdir -p "$(dirname "$output")"
import -window root -crop "$(( WIDTH + 40 ))x$(( HEIGHT + 60 ))+$(( X - 20 ))+$(( Y - 40 ))" +repage \
  -colors 256 -strip "PNG8:$output"
echo "screenshot: $output"
