# The Debian package, made by CPack from an installing build:
#   cmake -S . -B build-deb -DCMAKE_INSTALL_PREFIX=/usr -DMINDLARK_UPDATE_CHECK=OFF ...
#   cmake --build build-deb --target mindlark mindlark-desktop-files && cpack -G DEB
# (scripts/package.sh does this and checks the result). Included from the top-level
# CMakeLists.txt after everything that installs a file.

# The package version follows the application title: "Mindlark 1.0 beta 1" is 1.0~beta1,
# which Debian orders before the 1.0 that follows it.
if(NOT MINDLARK_TITLE MATCHES "^[^ ]+ ([^ ]+)( (.+))?$")
  message(FATAL_ERROR "MINDLARK_TITLE '${MINDLARK_TITLE}' has no version after the name")
endif()
set(_mindlark_version "${CMAKE_MATCH_1}")
if(CMAKE_MATCH_3)
  string(REPLACE " " "" _mindlark_stage "${CMAKE_MATCH_3}")
  string(APPEND _mindlark_version "~${_mindlark_stage}")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mindlark)
set(CPACK_PACKAGE_VERSION "${_mindlark_version}")
set(CPACK_PACKAGE_VENDOR "${MINDLARK_AUTHOR}")
set(CPACK_PACKAGE_CONTACT "${MINDLARK_AUTHOR} <${MINDLARK_MAKER_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "personal reminder and task scheduler")
set(CPACK_PACKAGE_DESCRIPTION
    "Mindlark sits in the tray and keeps the user's tasks: a name and a text, a
start, an optional end, a repeat rule and a lead time in which a task shows as
Hot. When a task falls due it raises a reminder window (or a desktop
notification) that the user accepts or postpones; it can also play a sound,
run a command, shut the computer down or send an SMS. Tasks can be kept in a
CalDAV calendar shared by several computers, exported and imported as
iCalendar files, and driven from scripts through the command line and D-Bus.")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MINDLARK_MAKER_URL}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the program and its sound and mail modules link, as dpkg-shlibdeps finds
# them in every ELF file of the package; then what no link shows: Qt's platform plugins, the
# SVG image plugin for the icons, and the GStreamer elements without which Qt 6.4's media
# player crashes as it is built.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libqt6svg6, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
# Qt's own dialogs (file choosers, standard buttons) in the user's language; the speech service
# reminders are read aloud by; setcap, with which the maintainer script gives the wake alarm's
# helper its capability.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-speech-speechd-plugin, libcap2-bin")
# The maintainer script that gives the installed helper CAP_WAKE_ALARM (a file capability is
# not something a package's files can carry).
set(MINDLARK_WAKE_HELPER_PATH "${CMAKE_INSTALL_PREFIX}/${MINDLARK_LIBEXEC_SUBDIR}/mindlark-wake")
configure_file(${CMAKE_CURRENT_LIST_DIR}/postinst.in ${CMAKE_BINARY_DIR}/debian/postinst @ONLY)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${CMAKE_BINARY_DIR}/debian/postinst")

include(CPack)

unset(_mindlark_version)
unset(_mindlark_stage)
