# The program's translations, built into the gui library as the resource ":/i18n/mindlark_<lang>.qm".
# Included from src/CMakeLists.txt once the gui target exists.
#
# `cmake --build build --target update_translations` brings the .ts files up to date with the
# sources (lupdate); the build turns them into .qm files (lrelease). lupdate reads every layer:
# texts of the platform and the application are shown in windows too, and core marks its texts
# with MINDLARK_TEXT, which lupdate reads as QT_TRANSLATE_NOOP.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

file(GLOB_RECURSE _mindlark_translated_sources CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/src/*.cpp" "${PROJECT_SOURCE_DIR}/src/*.h")

qt_add_translations(gui
  TS_FILES "${PROJECT_SOURCE_DIR}/translations/mindlark_pl.ts"
  SOURCES ${_mindlark_translated_sources}
  RESOURCE_PREFIX "/i18n"
  LUPDATE_OPTIONS -no-obsolete -locations none -tr-function-alias QT_TRANSLATE_NOOP+=MINDLARK_TEXT
)
