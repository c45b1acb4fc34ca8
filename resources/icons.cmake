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

unset(_mindlark_icon_files)
unset(_type)
unset(_action)
