#!/usr/bin/env bash
# Peak resident memory of the window program while it opens an 8-bit BMP and
# turns it by 30 degrees (or, with --grey, makes it モノクロ; with --frequency,
# counts its indices with 頻度), under Xvfb with openbox.
#
#   bash bench/window_rotation_memory.sh [--grey|--frequency] PICTURE.bmp [build/pelscan]
#
# Needs: xvfb openbox xdotool x11-utils. The working files land next to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
command=rotate
case "${1:-}" in
  --grey) command=grey; shift ;;
  --frequency) command=frequency; shift ;;
esac
picture=$(realpath "${1:?usage: bash bench/window_rotation_memory.sh PICTURE.bmp [PROGRAM]}")
program=${2:-build/pelscan}
display=:94
report=$(mktemp)

source tests/ui/x_session.sh
trap 'kill $(jobs -p) 2>/dev/null || true; rm -f "$report"' EXIT
start_x_session "$display"
/usr/bin/time -v -o "$report" "$program" >/dev/null 2>&1 &
locate_pelscan_window

# Open through a click on the preview and the Open dialog.
xdotool mousemove $(( X + 128 )) $(( Y + MENU + 114 )) click 1
sleep 2
xdotool type --delay 10 "$picture"
xdotool key Return
# A window that goes while xdotool looks through them fails its search: look again.
for _ in $(seq 1 600); do
  xdotool search --name "$(basename "$picture")" >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 1
if [ "$command" = rotate ]; then
  # The angle box, then 変換(&T) → 回転(&R).
  xdotool mousemove $(( X + 200 )) $(( Y + MENU + 12 )) click --repeat 3 1
  xdotool type "30"
  result="$(dirname "$program")/PELSCANR.BMP"
  keys="alt+t r"
else
  # 変換(&T) → モノクロ(&M), or the 頻度 button (which leaves the working copy too).
  result="$(dirname "$program")/PELSCAN.BMP"
  keys="alt+t m"
fi
rm -f "$result"
if [ "$command" = frequency ]; then
  xdotool mousemove $(( X + 370 )) $(( Y + MENU + 218 )) click 1
else
  xdotool key $keys
fi
# The working file appears when the command is done.
for _ in $(seq 1 600); do
  [ -f "$result" ] && break
  sleep 0.1
done
sleep 2
xdotool key alt+f x
for _ in $(seq 1 100); do
  [ -s "$report" ] && break
  sleep 0.1
done
grep -E "Maximum resident set size" "$report"
echo "file size: $(stat -c %s "$picture") bytes"
