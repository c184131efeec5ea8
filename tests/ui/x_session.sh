# shellcheck shell=bash disable=SC2034  # sets variables for the scripts that source it
# Shared by the scripts that drive the real window under Xvfb; source it.
# Needs: xvfb openbox xdotool x11-utils (and xfwm4 dbus for xfwm4).

# Starts a D-Bus session bus for xfwm4 as a background job of the caller, so
# that the caller's EXIT trap stops it with the X server, and sets SESSION_BUS
# to its address. (dbus-run-session leaves its bus running when it is killed.)
start_session_bus() {
  local address
  address=$(mktemp)
  dbus-daemon --session --nofork --print-address=1 >"$address" 2>/dev/null &
  for _ in $(seq 1 100); do
    [ -s "$address" ] && break
    sleep 0.1
  done
  SESSION_BUS=$(head -1 "$address")
  rm -f "$address"
}

# Starts Xvfb with a window manager and exports DISPLAY. $1 is the display
# (":93"), or "auto" for the first free one; $2 is openbox (the default) or
# xfwm4. The caller's EXIT trap should kill its background jobs.
start_x_session() {
  local display=$1 wm=${2:-openbox}
  if [ "$display" = auto ]; then
    local ready
    ready=$(mktemp)
    Xvfb -displayfd 1 -screen 0 800x600x24 -nolisten tcp >"$ready" 2>/dev/null &
    for _ in $(seq 1 100); do
      [ -s "$ready" ] && break
      sleep 0.1
    done
    display=":$(head -1 "$ready")"
    rm -f "$ready"
  else
    Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
    sleep 1
  fi
  export DISPLAY=$display
  # A loaded machine can take long to start a window manager (the first start
  # on a new machine also builds font caches); one that has not named itself
  # after a minute is started again. Every check below needs it: without it
  # the toolkit moves the focus itself and windowactivate does nothing.
  local attempt wm_pid
  for attempt in 1 2 3; do
    case "$wm" in
      openbox) openbox >/dev/null 2>&1 & wm_pid=$! ;;
      xfwm4) [ "$attempt" -gt 1 ] || start_session_bus
             DBUS_SESSION_BUS_ADDRESS=$SESSION_BUS xfwm4 --compositor=off >/dev/null 2>&1 &
             wm_pid=$! ;;
      *) echo "unknown window manager $wm" >&2; return 1 ;;
    esac
    for _ in $(seq 1 600); do
      window_manager_running && return 0
      kill -0 "$wm_pid" 2>/dev/null || break
      sleep 0.1
    done
    echo "note: $wm did not start (attempt $attempt)" >&2
    kill "$wm_pid" 2>/dev/null
    wait "$wm_pid" 2>/dev/null
  done
  return 1
}

# The window manager has named itself on the root window.
window_manager_running() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# What the screen holds, on standard error, after a failed check: the window
# manager, the focused window and every visible window of the program.
describe_screen() {
  {
    if window_manager_running; then echo "  window manager: running"
    else echo "  window manager: not running"; fi
    local id
    id=$(xdotool getwindowfocus 2>/dev/null)
    echo "  focus: $id $(xdotool getwindowname "$id" 2>/dev/null)"
    for id in $(xdotool search --onlyvisible --class pelscan 2>/dev/null); do
      echo "  visible: $id $(xdotool getwindowname "$id" 2>/dev/null)"
    done
  } >&2
}

# Waits for the window titled "pelscan" and sets PELSCAN_WINDOW, X, Y (client
# top-left on the screen), WIDTH, HEIGHT and MENU (the menu bar's height above
# the client area).
locate_pelscan_window() {
  local info
  PELSCAN_WINDOW=$(xdotool search --sync --onlyvisible --name '^pelscan$' | head -1)
  info=$(xwininfo -id "$PELSCAN_WINDOW")
  X=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  Y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  WIDTH=$(awk '/Width:/ {print $2}' <<<"$info")
  HEIGHT=$(awk '/Height:/ {print $2}' <<<"$info")
  MENU=$(( HEIGHT - 356 ))
}

# The checks' own helpers. `check NAME COMMAND...` prints one result line for
# the window manager in $wm.
check() {
  if "${@:2}"; then
    echo "ok   $wm: $1"
  else
    echo "FAIL $wm: $1"
    describe_screen
  fi
}
# Polls a command for up to twenty seconds: a loaded machine may take that long
# to finish a command; a passing check returns at once.
eventually() {
  for _ in $(seq 1 200); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
# How many windows of the program are on screen; an open menu is one of them.
visible_count() { xdotool search --onlyvisible --class pelscan 2>/dev/null | wc -l; }
# Opens the menu of Alt+$1 and waits until it is on screen. Alt sent just
# after the window manager activated the window can be lost: the key is sent
# again, up to three times, rather than typing the entry into the window.
menu_opens() {
  local before _
  before=$(visible_count)
  for _ in 1 2 3; do
    xdotool key "alt+$1"
    for _ in $(seq 1 100); do
      [ "$(visible_count)" -gt "$before" ] && return 0
      sleep 0.1
    done
  done
  return 1
}
