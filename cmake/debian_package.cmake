# The Debian package: `cpack -G DEB` in the build folder, after the build,
# makes pelscan_VERSION_ARCH.deb from the install rules (prefix /usr).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelscan)
set(CPACK_PACKAGE_VENDOR pelscan)
# The project has no mail address of a person: the maintainer field names the
# project with a placeholder address that takes no mail.
set(CPACK_PACKAGE_CONTACT "pelscan developers <pelscan@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "inspector for Windows BMP files")
# One line per line of the control file: Debian wants them under 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "pelscan looks inside Windows BMP files. Its window shows every field of the"
  "file's headers and previews the picture with its own decoder, for every"
  "header and pixel variant (OS/2 headers, 2-bit pictures, bit fields with"
  "alpha, run-length pictures, embedded PNG). It lists a check report of what is"
  "wrong with the file, opens a structure window (every field with its offset,"
  "bytes and meaning, the byte map, the palette and the decoded pixels) and"
  "exports the colour table as a GIMP, JASC, RIFF, Adobe or CSV palette. It also"
  "counts palette indices, turns the colour table into greys and rotates 8-bit"
  "pictures. The window speaks Japanese; pelscan-cli runs the same commands and"
  "reports from a terminal.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_STRIP_FILES TRUE)
# The libraries the programs link come from dpkg-shlibdeps. The window's
# fonts, and Qt's Japanese translations for its dialogs, are loaded at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(PELSCAN_BUILD_UI)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, qt6-translations-l10n")
endif()
include(CPack)
