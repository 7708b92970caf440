# orvane_copy_assets(<target> [DIRS <dir>...] [FILES <file>...])
#
# Copies what a game reads at run time (its sprite directories, its
# ov-config.txt, sounds...) next to <target>'s executable on every build, so
# that the program runs from its build directory as it will from an install.
# Relative paths are taken from the calling CMakeLists.txt's directory; each
# directory lands under its own name (sprites/ -> <bin>/sprites/). The copy is
# made again on every build, not only when the program is linked, so an edited
# sprite reaches the run directory without touching the code.
#
# Together with orvane_copy_font(<target>) this gives a program everything the
# engine looks for beside it.

function(orvane_copy_assets target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DIRS;FILES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "orvane_copy_assets: unexpected arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  set(destination "$<TARGET_FILE_DIR:${target}>")
  set(commands "")
  foreach(dir IN LISTS arg_DIRS)
    get_filename_component(source "${dir}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    get_filename_component(name "${source}" NAME)
    # Removed first, so a file taken out of the source tree leaves the copy too.
    list(APPEND commands
      COMMAND "${CMAKE_COMMAND}" -E rm -rf "${destination}/${name}"
      COMMAND "${CMAKE_COMMAND}" -E copy_directory "${source}" "${destination}/${name}")
  endforeach()
  foreach(file IN LISTS arg_FILES)
    get_filename_component(source "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND commands
      COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${source}" "${destination}/")
  endforeach()
  if(NOT commands)
    return()
  endif()
  add_custom_target(${target}_assets ${commands}
    COMMENT "Copying ${target}'s assets next to it"
    VERBATIM)
  add_dependencies(${target} ${target}_assets)
endfunction()
