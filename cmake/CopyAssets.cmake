# Run with cmake -P: puts what the game reads at run time beside the programs.
#   FONT        the TrueType font to copy as ov-font.ttf
#   SOURCE_DIR  the source tree (sprites/ and ov-config.txt are taken from here)
#   DEST_DIR    the directory the programs run from
# Optional items are mirrored: when one leaves the source tree, its copy goes too,
# so a run never picks up a stale file.

file(MAKE_DIRECTORY "${DEST_DIR}")
configure_file("${FONT}" "${DEST_DIR}/ov-font.ttf" COPYONLY)

if(EXISTS "${SOURCE_DIR}/ov-config.txt")
  configure_file("${SOURCE_DIR}/ov-config.txt" "${DEST_DIR}/ov-config.txt" COPYONLY)
else()
  file(REMOVE "${DEST_DIR}/ov-config.txt")
endif()

file(REMOVE_RECURSE "${DEST_DIR}/sprites")
if(IS_DIRECTORY "${SOURCE_DIR}/sprites")
  file(COPY "${SOURCE_DIR}/sprites" DESTINATION "${DEST_DIR}")
endif()
