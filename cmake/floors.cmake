# The floors of the code, each including only from itself and the floors
# below: core/ (the engine), text/ (what people type and read), then the
# programs side by side, convert/ and ui/ (the windows' logic and, in its
# subfolders, each toolkit's binding).
#
# ohmvist_floor(<name> FILES <sources...> ALLOWED <folders...> TARGETS <targets...>)
# checks the FILES' includes before any of the TARGETS is compiled, so that a
# build with an include going up fails, naming the file and the line.
function(ohmvist_floor name)
  cmake_parse_arguments(ARG "" "" "FILES;ALLOWED;TARGETS" ${ARGN})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}-floor.stamp)
  string(REPLACE ";" ", " allowed "${ARG_ALLOWED}")
  # The lists go through a file: a command line would split them.
  set(list ${CMAKE_CURRENT_BINARY_DIR}/${name}-floor.cmake)
  file(CONFIGURE OUTPUT ${list} CONTENT "set(FILES \"${ARG_FILES}\")\nset(ALLOWED \"${ARG_ALLOWED}\")\n")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLISTS=${list} -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
    DEPENDS ${ARG_FILES} ${list} ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
    COMMENT "Checking that ${name}/ includes only from ${allowed}"
    VERBATIM)
  add_custom_target(ohmvist_${name}_floor DEPENDS ${stamp})
  foreach(target IN LISTS ARG_TARGETS)
    add_dependencies(${target} ohmvist_${name}_floor)
  endforeach()
endfunction()
