#!/usr/bin/env bash
# Real-window check: starts build/pelscan (or $1) under Xvfb with openbox,
# opens a BMP through the preview click and the Open dialog, lists its colour
# table, and saves a screenshot of the window (default docs/screenshot.png).
# Needs: xvfb openbox xdotool x11-utils imagemagick fonts-ipafont-gothic.
set -euo pipefail
cd "$(dirname "$0")/../.."
program=${1:-build/pelscan}
picture=${2:-tests/data/bmpsuite/g/pal8.bmp}
output=${3:-docs/screenshot.png}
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
# 表示: the colour table listing.
xdotool mousemove $(( X + 312 )) $(( Y + MENU + 216 )) click 1
sleep 1
xdotool mousemove $(( X + 500 )) $(( Y + 5 ))
sleep 0.5

mkdir -p "$(dirname "$output")"
import -window root -crop "$(( WIDTH + 40 ))x$(( HEIGHT + 60 ))+$(( X - 20 ))+$(( Y - 40 ))" +repage \
  -colors 256 -strip "PNG8:$output"
echo "screenshot: $output"
