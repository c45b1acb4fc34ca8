# What the program brings to a freedesktop desktop besides itself: its desktop entry and
# AppStream metadata, its icon in every size a menu or a panel asks for, the manual page, the
# bash completion, and the licence and changelog that a Debian package carries. Included from
# the top-level CMakeLists.txt once the program exists.
include(GNUInstallDirs)

set(_mindlark_generated "${PROJECT_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${_mindlark_generated}")

# The desktop entry, named after the program's id, which is also its D-Bus name and Wayland
# app id, so that the desktop pairs windows and notifications with it.
install(FILES "${PROJECT_SOURCE_DIR}/resources/${MINDLARK_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

# The AppStream metadata shares the id; its screenshots are the pictures in docs/, published
# under the maker's web page.
string(REGEX REPLACE "/+$" "" MINDLARK_SCREENSHOT_BASE "${MINDLARK_MAKER_URL}")
string(APPEND MINDLARK_SCREENSHOT_BASE "/mindlark")
configure_file("${PROJECT_SOURCE_DIR}/resources/mindlark.metainfo.xml.in"
               "${_mindlark_generated}/${MINDLARK_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${_mindlark_generated}/${MINDLARK_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The icon: the drawing itself, and pictures rendered from it for the desktops that want a
# bitmap of the exact size.
set(MINDLARK_ICON_SIZES 16 22 24 32 48 64 128 256)
include(${PROJECT_SOURCE_DIR}/cmake/RenderIcon.cmake)
set(_mindlark_icon "${PROJECT_SOURCE_DIR}/resources/icons/mindlark.svg")
install(FILES "${_mindlark_icon}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
set(_mindlark_desktop_files)
foreach(_size IN LISTS MINDLARK_ICON_SIZES)
  set(_png "${_mindlark_generated}/icons/${_size}x${_size}/mindlark.png")
  mindlark_render_icon("${_mindlark_icon}" ${_size} "${_png}")
  list(APPEND _mindlark_desktop_files "${_png}")
  install(FILES "${_png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps")
endforeach()

# The manual page and the changelog, compressed as Debian's policy asks (no name or time
# stamp in the header, so that two builds give the same bytes).
find_program(GZIP gzip REQUIRED)
set(_mindlark_man "${_mindlark_generated}/mindlark.1.gz")
set(_mindlark_changelog "${_mindlark_generated}/changelog.gz")
foreach(_pair "${PROJECT_SOURCE_DIR}/resources/man/mindlark.1|${_mindlark_man}"
              "${PROJECT_SOURCE_DIR}/packaging/changelog|${_mindlark_changelog}")
  string(REPLACE "|" ";" _pair "${_pair}")
  list(GET _pair 0 _from)
  list(GET _pair 1 _to)
  add_custom_command(OUTPUT "${_to}"
    COMMAND "${GZIP}" -n -9 -c "${_from}" > "${_to}"
    DEPENDS "${_from}"
    COMMENT "Compressing ${_from}")
  list(APPEND _mindlark_desktop_files "${_to}")
endforeach()
install(FILES "${_mindlark_man}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

install(FILES "${PROJECT_SOURCE_DIR}/resources/completion/mindlark"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions")

install(FILES "${PROJECT_SOURCE_DIR}/packaging/copyright" "${_mindlark_changelog}"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/mindlark")

# Built with the program; the package build names it beside the program's own targets.
add_custom_target(mindlark-desktop-files ALL DEPENDS ${_mindlark_desktop_files})

unset(_mindlark_generated)
unset(_mindlark_icon)
unset(_mindlark_man)
unset(_mindlark_changelog)
unset(_mindlark_desktop_files)
unset(_png)
unset(_size)
unset(_pair)
unset(_from)
unset(_to)
