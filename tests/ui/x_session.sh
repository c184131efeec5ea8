# Shared by the scripts that drive the real window under Xvfb; source it.
# Needs: xvfb openbox xdotool x11-utils.

# Starts Xvfb on display $1 with openbox and exports DISPLAY. The caller's EXIT
# trap should kill its background jobs.
start_x_session() {
  Xvfb "$1" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
  export DISPLAY=$1
  sleep 1
  openbox >/dev/null 2>&1 &
  sleep 1
}

# Waits for the window titled "pelscan" and sets X, Y (client top-left on the
# screen), WIDTH, HEIGHT and MENU (the menu bar's height above the client area).
locate_pelscan_window() {
  local window info
  window=$(xdotool search --sync --onlyvisible --name '^pelscan$' | head -1)
  info=$(xwininfo -id "$window")
  X=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  Y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  WIDTH=$(awk '/Width:/ {print $2}' <<<"$info")
  HEIGHT=$(awk '/Height:/ {print $2}' <<<"$info")
  MENU=$(( HEIGHT - 356 ))
}
