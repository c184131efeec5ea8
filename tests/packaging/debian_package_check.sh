#!/usr/bin/env bash
# Makes the Debian package from a built tree as the README says (cpack -G DEB),
# then checks what it holds and what it depends on, and runs its pelscan-cli.
#
#   bash tests/packaging/debian_package_check.sh BUILD_FOLDER VERSION
set -euo pipefail
build=$(realpath "$1")
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log"
  exit 1
}
deb=$(ls "$work"/pelscan_"$version"_*.deb)
failed=0
expect() {  # expect WHAT COMMAND...
  if "${@:2}"; then echo "ok   $1"; else echo "FAIL $1"; failed=1; fi
}

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/pelscan ./usr/bin/pelscan-cli ./usr/share/applications/pelscan.desktop \
  ./usr/share/icons/hicolor/16x16/apps/pelscan.xpm ./usr/share/icons/hicolor/32x32/apps/pelscan.xpm \
  ./usr/share/metainfo/io.github.pelscan.pelscan.metainfo.xml; do
  expect "holds $path" grep -qx "$path" <<<"$contents"
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in fonts-ipafont-gothic qt6-translations-l10n libqt6widgets6 libc6; do
  expect "depends on $package" grep -q "\\b$package\\b" <<<"$depends"
done
expect "version $version" test "$(dpkg-deb -f "$deb" Version)" = "$version"

dpkg-deb -x "$deb" "$work/root"
expect "pelscan-cli --version" test "$("$work/root/usr/bin/pelscan-cli" --version)" = "pelscan $version"
quietly() { "$@" >/dev/null 2>&1; }
expect "desktop entry and metainfo agree" quietly appstreamcli validate-tree --no-net "$work/root"

[ "$failed" -eq 0 ]
