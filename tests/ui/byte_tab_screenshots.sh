#!/usr/bin/env bash
# Screenshots of the structure window's バイト tab under Xvfb with openbox,
# driven from the keyboard and the mouse:
# - g/pal4rle.bmp: a click on a pixel in 画素, then the バイト tab with the
#   run-length code that made it selected (docs/structure-pal4rle-bytes.png);
# - q/pal8offs.bmp: Ctrl+G to the gap between the colour table and the
#   pixels (docs/structure-pal8offs-bytes.png).
# Needs: xvfb openbox xdotool x11-utils imagemagick fonts-ipafont-gothic.
set -euo pipefail
cd "$(dirname "$0")/../.."
program=$(realpath "${1:-build/pelscan}")
suite=$(realpath "${2:-tests/data/bmpsuite}")
source tests/ui/x_session.sh
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
mkdir -p docs

# shoot PICTURE NAME STEPS...: opens PICTURE's structure window, runs the steps
# (functions below) and saves docs/structure-NAME-bytes.png.
shoot() {
  local picture=$1 name=$2
  shift 2
  start_x_session auto openbox
  "$program" >/dev/null 2>&1 &
  local pid=$!
  locate_pelscan_window
  sleep 1
  xdotool key alt+f
  sleep 0.5
  xdotool key o
  sleep 1.5
  xdotool type --delay 10 "$suite/$picture"
  xdotool key Return
  sleep 1.5
  xdotool windowactivate --sync "$PELSCAN_WINDOW"
  xdotool key alt+i
  sleep 0.5
  xdotool key s
  structure=$(xdotool search --sync --onlyvisible --name "^$(basename "$picture") の構造 - pelscan$" | head -1)
  xdotool windowactivate --sync "$structure"
  sleep 0.8
  for step in "$@"; do "$step"; done
  sleep 0.8
  import -silent -window "$structure" -colors 256 -strip "PNG8:docs/structure-$name-bytes.png"
  echo "screenshot: docs/structure-$name-bytes.png"
  kill "$pid" 2>/dev/null || true
  kill $(jobs -p) 2>/dev/null || true
  wait 2>/dev/null || true
}
next_tab() { xdotool key ctrl+Tab; sleep 0.3; }
click_a_pixel() {
  next_tab; next_tab; next_tab  # 画素
  sleep 0.5
  xdotool mousemove --window "$structure" 330 200 click 1
  sleep 0.3
  next_tab  # バイト
}
go_to_the_gap() {
  next_tab; next_tab; next_tab; next_tab  # バイト
  xdotool key ctrl+g
  sleep 0.8
  xdotool type --delay 20 "$GAP"
  xdotool key Return
}
shoot g/pal4rle.bmp pal4rle click_a_pixel
GAP=${GAP:-1062}
shoot q/pal8offs.bmp pal8offs go_to_the_gap
