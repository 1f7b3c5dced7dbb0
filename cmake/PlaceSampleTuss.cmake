# cmake -DSAMPLE=tuss-sample.db [-DUNMARKED=tuss-tests.db] -DDESTINATION=dir/tuss.db
#       -P PlaceSampleTuss.cmake
#
# Puts the sample terminology database at DESTINATION unless a database that is not a sample is
# there: a user's complete tuss.db survives every build. A sample is told by the CREATE statement
# of its marking table, which SQLite keeps as text in the file's first pages; UNMARKED is the
# same tables without the mark, as builds placed them before samples were marked.
if(EXISTS "${DESTINATION}" AND DEFINED UNMARKED AND EXISTS "${UNMARKED}")
  file(SHA256 "${DESTINATION}" placed)
  file(SHA256 "${UNMARKED}" unmarked)
  if(placed STREQUAL unmarked)
    file(COPY_FILE "${SAMPLE}" "${DESTINATION}")
    return()
  endif()
endif()
if(EXISTS "${DESTINATION}")
  file(STRINGS "${DESTINATION}" marks REGEX "CREATE TABLE TB_SAMPLE" LIMIT_INPUT 65536
       LIMIT_COUNT 1)
  if(NOT marks)
    message(STATUS "Keeping ${DESTINATION}: it is not the sample terminology database")
    return()
  endif()
endif()
file(COPY_FILE "${SAMPLE}" "${DESTINATION}" ONLY_IF_DIFFERENT)
