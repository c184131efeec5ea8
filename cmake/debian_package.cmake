# The Debian package: `cpack -G DEB` in the build folder, after the build,
# makes pelscan_VERSION_ARCH.deb from the install rules (prefix /usr).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelscan)
set(CPACK_PACKAGE_VENDOR pelscan)
set(CPACK_PACKAGE_CONTACT "pelscan developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "look inside Windows BMP files")
set(CPACK_PACKAGE_DESCRIPTION "pelscan shows every field of a BMP file's headers, previews the \
picture, lists its colour table and counts how many pixels use each palette index. It turns \
the colour table into greys, rotates 8-bit pictures and saves the previewed picture under a new \
name. The window speaks Japanese; pelscan-cli runs the same commands from a terminal.")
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
