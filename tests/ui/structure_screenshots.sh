#!/usr/bin/env bash
# Real-window check of the 検査 menu: starts build/pelscan (or $1) under Xvfb
# with openbox, opens each picture through the Open dialog, opens the
# structure window with Alt+I then S, and saves a screenshot of the tabs the
# README shows as docs/structure-NAME-TAB.png.
# Needs: xvfb openbox xdotool x11-utils imagemagick fonts-ipafont-gothic.
set -euo pipefail
cd "$(dirname "$0")/../.."
program=${1:-build/pelscan}
suite=${2:-tests/data/bmpsuite}
display=:94
tabs=(fields layout palette pixels)
# Where each tab's caption sits on the tab bar, in window pixels.
tab_x=(40 112 172 232)
# Each picture and the tabs shot of it.
shots=("g/pal8.bmp palette pixels" "q/pal8offs.bmp layout" "b/badpalettesize.bmp fields")

source tests/ui/x_session.sh
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
start_x_session "$display"
"$program" >/dev/null 2>&1 &
sleep 2
locate_pelscan_window
mkdir -p docs
for shot in "${shots[@]}"; do
  read -r picture wanted <<<"$shot"
  path=$(realpath "$suite/$picture")
  xdotool windowactivate --sync "$PELSCAN_WINDOW"
  xdotool key alt+f
  sleep 0.5
  xdotool key o
  sleep 1.5
  xdotool type --delay 10 "$path"
  xdotool key Return
  sleep 1.5
  xdotool windowactivate --sync "$PELSCAN_WINDOW"
  xdotool key alt+i
  sleep 0.5
  xdotool key s
  sleep 1.5
  name=$(basename "$picture" .bmp)
  structure=$(xdotool search --sync --onlyvisible --name "^$name.bmp の構造 - pelscan$" | head -1)
  xdotool windowactivate --sync "$structure"
  for i in "${!tabs[@]}"; do
    [[ " $wanted " == *" ${tabs[$i]} "* ]] || continue
    xdotool mousemove --window "$structure" "${tab_x[$i]}" 17 click 1
    # The pointer rests on the picture, so the probe line shows a pixel.
    [ "$i" -eq 3 ] && xdotool mousemove --window "$structure" 300 200
    sleep 0.8
    import -silent -window "$structure" -colors 256 -strip "PNG8:docs/structure-$name-${tabs[$i]}.png"
    echo "screenshot: docs/structure-$name-${tabs[$i]}.png"
  done
  xdotool key Escape
  sleep 0.5
done
