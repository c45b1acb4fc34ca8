include_guard(GLOBAL)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)

# mindlark_render_icon(SVG SIZE PNG): renders the drawing SVG as a SIZE×SIZE bitmap PNG at
# build time.
function(mindlark_render_icon svg size png)
  get_filename_component(_folder "${png}" DIRECTORY)
  add_custom_command(OUTPUT "${png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${_folder}"
    COMMAND "${RSVG_CONVERT}" --width ${size} --height ${size} --format png
            --output "${png}" "${svg}"
    DEPENDS "${svg}"
    VERBATIM)
endfunction()
