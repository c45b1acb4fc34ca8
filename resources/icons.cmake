# The program's own pictures, built into the gui library as the resource ":/icons/...".
# Included from src/CMakeLists.txt once the gui target exists.

set(_mindlark_icon_files
  mindlark.svg
  tray-flash-1.svg
  tray-flash-2.svg
  tray-flash-3.svg
  logo.svg
  state-cycle.svg
  state-single.svg
  state-finished.svg
  tab-hot.svg
  tab-trash.svg
)
foreach(_type general anniversary finance meeting phone)
  list(APPEND _mindlark_icon_files type-${_type}-16.svg type-${_type}-32.svg)
endforeach()
foreach(_action add change delete undelete remove-from-trash empty-trash stop start copy paste
                slow-paste settings new-version about exit select-all reverse-selection)
  list(APPEND _mindlark_icon_files action-${_action}.svg)
endforeach()
list(TRANSFORM _mindlark_icon_files PREPEND "${PROJECT_SOURCE_DIR}/resources/icons/")

qt_add_resources(gui "mindlark_icons"
  PREFIX "/icons"
  BASE "${PROJECT_SOURCE_DIR}/resources/icons"
  FILES ${_mindlark_icon_files}
)

# The tray shows bitmaps: its icon and flash frames are rendered from their drawings here, at
# the sizes tray hosts ask for (up to twice the usual 32 pixels), so that a start into the
# tray draws no SVG.
include(${PROJECT_SOURCE_DIR}/cmake/RenderIcon.cmake)
set(_mindlark_tray_dir "${CMAKE_CURRENT_BINARY_DIR}/tray-icons")
set(_mindlark_tray_files)
foreach(_drawing mindlark tray-flash-1 tray-flash-2 tray-flash-3)
  foreach(_size 16 22 24 32 48 64)
    set(_png "${_mindlark_tray_dir}/${_drawing}-${_size}.png")
    mindlark_render_icon("${PROJECT_SOURCE_DIR}/resources/icons/${_drawing}.svg" ${_size} "${_png}")
    list(APPEND _mindlark_tray_files "${_png}")
  endforeach()
endforeach()
qt_add_resources(gui "mindlark_tray_icons"
  PREFIX "/tray"
  BASE "${_mindlark_tray_dir}"
  FILES ${_mindlark_tray_files}
)

unset(_mindlark_tray_dir)
unset(_mindlark_tray_files)
unset(_drawing)
unset(_size)
unset(_png)
unset(_mindlark_icon_files)
unset(_type)
unset(_action)
