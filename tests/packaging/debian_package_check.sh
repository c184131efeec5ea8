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
  ./usr/share/metainfo/io.github.pelscan.pelscan.metainfo.xml \
  ./usr/share/icons/hicolor/scalable/apps/pelscan.svg \
  ./usr/share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/pelscan.png \
  ./usr/share/man/man1/pelscan.1.gz ./usr/share/man/man1/pelscan-cli.1.gz \
  ./usr/share/bash-completion/completions/pelscan-cli ./usr/share/thumbnailers/pelscan.thumbnailer \
  ./usr/share/doc/pelscan/copyright ./usr/share/doc/pelscan/changelog.gz; do
  expect "holds $path" grep -qx "$path" <<<"$contents"
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in fonts-ipafont-gothic qt6-translations-l10n libqt6widgets6 libc6; do
  expect "depends on $package" grep -q "\\b$package\\b" <<<"$depends"
done
expect "version $version" test "$(dpkg-deb -f "$deb" Version)" = "$version"
expect "a maintainer with an address" grep -qE '^[^<]+ <[^@ ]+@[^> ]+>$' <<<"$(dpkg-deb -f "$deb" Maintainer)"

dpkg-deb -x "$deb" "$work/root"
expect "pelscan-cli --version" test "$("$work/root/usr/bin/pelscan-cli" --version)" = "pelscan $version"
quietly() { "$@" >/dev/null 2>&1; }
root=$work/root/usr/share
expect "the changelog's newest entry is $version" \
  grep -q "^pelscan ($version) " <(gzip -dc "$root/doc/pelscan/changelog.gz" | head -1)
expect "the copyright file says MIT" grep -qx "License: MIT" "$root/doc/pelscan/copyright"
for size in 48 64 128 256; do
  expect "a ${size} px icon" grep -q "PNG image data, $size x $size" \
    <(file "$root/icons/hicolor/${size}x${size}/apps/pelscan.png")
done
expect "man finds pelscan-cli(1)" quietly man -l "$root/man/man1/pelscan-cli.1.gz"
expect "desktop entry and metainfo agree" quietly appstreamcli validate-tree --no-net "$work/root"

# Lintian's errors fail the check; its warnings are printed.
if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
  cat "$work/lintian.log"
  expect "lintian finds no error" test -z "$(grep '^E:' "$work/lintian.log")"
else
  echo "FAIL lintian is not installed (scripts/test_packages.txt)"
  failed=1
fi

[ "$failed" -eq 0 ]
