# The Debian package, made from the installation with `cpack -G DEB` in the build folder: the
# application folder /usr/lib/quarvel, the link /usr/bin/quarvel and the plug-in SDK. Its
# dependencies come from dpkg-shlibdeps (dpkg-dev) over the packaged libraries and executable.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "explorer for folders, archives and disk images, with a plug-in SDK")
# The summary is the description's first line, the text below its extended part.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Quarvel shows the contents of storage objects as one tree: local folders, every
archive and compressed file that libarchive reads, nested to any depth, and
disk and partition images read with The Sleuth Kit. Files can be copied out of
them into a local folder.
.
The package also holds the header and the CMake package (QuarvelPlugin) for
building file-system plug-ins.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quarvel developers <quarvel-dev@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debug information holds the build machine's paths; the package carries none.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libqv_widget.so needs libbaselib.so, which no other package provides: dpkg-shlibdeps finds it
# in the package's own application folder (relative to cpack's staging folder, where it runs).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS usr/${QV_INSTALL_APP_DIR})
# Qt's German texts for the standard dialogs, used when they are there; the MIME database and an
# icon theme, by which files show the icon of their type (without them, the application's own).
# 7-Zip's program, through which encrypted 7z archives are read.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "qt6-translations-l10n, shared-mime-info, adwaita-icon-theme, 7zip")

include(CPack)
