# orvane_copy_font(<target>)
#
# Copies the engine's font, as ov-font.ttf, next to <target>'s executable after
# each build: the engine loads it from the directory the program runs in.
# Works the same from the build tree (add_subdirectory) and from an installed
# package (find_package), which each record where the font is.

function(orvane_copy_font target)
  get_property(font GLOBAL PROPERTY ORVANE_FONT_FILE)
  if(NOT font)
    message(FATAL_ERROR "orvane_copy_font: Orvane did not record where its font is")
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${font}" "$<TARGET_FILE_DIR:${target}>/ov-font.ttf"
    VERBATIM)
endfunction()
