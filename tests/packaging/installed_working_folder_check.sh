#!/usr/bin/env bash
# Where an installed copy writes its working files. Makes the Debian package
# from a built tree (cpack -G DEB), lays its files over /usr in a private
# mount namespace (an overlay: the system's /usr stays as it is), and runs the
# installed /usr/bin/pelscan in a real window (Xvfb with openbox, then with
# xfwm4), as root and as an ordinary user. Each run converts a picture
# (変換 → モノクロ): PELSCAN.BMP goes to $XDG_DATA_HOME/pelscan, or to
# ~/.local/share/pelscan without XDG_DATA_HOME, and never into /usr/bin, even
# for root, who may write there. ヘルプ names that folder (see the screenshots).
#
#   bash tests/packaging/installed_working_folder_check.sh BUILD_FOLDER VERSION PICTURE.bmp \
#        [openbox] [xfwm4]
#
# Exits 77 (skipped) when not run as root (a mount namespace needs it) or when
# Xvfb, a window manager or xdotool is missing.
# Set PELSCAN_SHOTS=FOLDER to keep a screenshot of each step there.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage="usage: installed_working_folder_check.sh BUILD_FOLDER VERSION PICTURE.bmp [WM...]"

if [ "${1:-}" = --inside ]; then
  # In the private mount namespace: the package's files over /usr.
  shift
  work=$1
  wm=$2
  mount -t overlay overlay \
    -o "lowerdir=$work/root/usr:/usr,upperdir=$work/upper,workdir=$work/overlay" /usr || exit 1
  source "$here/../ui/x_session.sh"
  shot() {
    [ -n "${PELSCAN_SHOTS:-}" ] || return 0
    mkdir -p "$PELSCAN_SHOTS"
    import -silent -window root "$PELSCAN_SHOTS/installed-$wm-$1.png"
  }
  dialog_titled() {
    DIALOG=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "$window" | head -1)
    [ -n "$DIALOG" ]
  }
  trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null' EXIT
  if ! start_x_session auto "$wm"; then
    echo "FAIL $wm: the window manager starts"
    exit
  fi
  # run_installed WHO DATA_FOLDER [ENV...]: runs /usr/bin/pelscan as WHO (root
  # or nobody) with the picture, converts it, shows ヘルプ and closes.
  run_installed() {
    local who=$1 data=$2
    shift 2
    local as=()
    [ "$who" = root ] || as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    env QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE= "$@" \
      "${as[@]}" /usr/bin/pelscan "$work/pictures/picture.bmp" >/dev/null 2>&1 &
    PELSCAN_WINDOW=$(xdotool search --sync --onlyvisible --name ' - pelscan$' | head -1)
    window=$PELSCAN_WINDOW
    eventually focused "$window"
    menu_opens t && xdotool key m
    check "$who: モノクロ writes PELSCAN.BMP into $data" eventually test -f "$data/PELSCAN.BMP"
    check "$who: nothing is written into /usr/bin" test -z "$(ls -A "$work/upper" 2>/dev/null)"
    menu_opens h && xdotool key Return
    check "$who: ヘルプ shows its message" eventually dialog_titled pelscan
    shot "$who-help"
    xdotool key Return
    eventually focused "$window"
    menu_opens f && xdotool key x
    eventually eval '! xdotool search --onlyvisible --name " - pelscan$" >/dev/null'
  }
  run_installed root "$work/root-data/pelscan" HOME="$work/root-home" XDG_DATA_HOME="$work/root-data"
  run_installed nobody "$work/nobody-home/.local/share/pelscan" HOME="$work/nobody-home"
  exit
fi

build=$(realpath "${1:?$usage}")
version=${2:?$usage}
picture=$(realpath "${3:?$usage}")
shift 3
managers=("$@")
[ ${#managers[@]} -eq 0 ] && managers=(openbox xfwm4)
[ "$(id -u)" -eq 0 ] || { echo "skipped: a mount namespace needs root"; exit 77; }
for tool in unshare setpriv Xvfb xdotool xprop xwininfo "${managers[@]}"; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: no $tool"; exit 77; }
done
unshare -m true 2>/dev/null || { echo "skipped: no mount namespace here"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
(cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log"
  exit 1
}
dpkg-deb -x "$(ls "$work"/deb/pelscan_"$version"_*.deb)" "$work/root"
mkdir -p "$work/pictures" "$work/nobody-home"
cp "$picture" "$work/pictures/picture.bmp"
chmod -R a+rX "$work/pictures"
chown nobody "$work/nobody-home"

log=$work/log
for wm in "${managers[@]}"; do
  rm -rf "$work/upper" "$work/overlay" "$work/root-data" "$work/nobody-home/.local"
  mkdir -p "$work/upper" "$work/overlay"
  unshare -m --propagation private bash "$0" --inside "$work" "$wm" | tee -a "$log"
done
passed=$(grep -c '^ok' "$log")
failed=$(grep -c '^FAIL' "$log")
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
