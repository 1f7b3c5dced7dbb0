# cmake -DSCRIPT=PlaceSampleTuss.cmake -DSAMPLE=sample.db -DCOMPLETE=complete.db -DWORK=dir -P ...
#
# The build's placing of the sample terminology database: it goes where there is none and over
# an older sample, and never over a complete database.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(place destination)
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DSAMPLE=${SAMPLE}" "-DDESTINATION=${destination}"
                          -P "${SCRIPT}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "placing the sample at ${destination} failed: ${status}")
  endif()
endfunction()

function(expect_same file expected what)
  file(SHA256 "${file}" got)
  file(SHA256 "${expected}" wanted)
  if(NOT got STREQUAL wanted)
    message(FATAL_ERROR "${what}: ${file} differs from ${expected}")
  endif()
endfunction()

place("${WORK}/tuss.db")
expect_same("${WORK}/tuss.db" "${SAMPLE}" "no database")

file(COPY_FILE "${COMPLETE}" "${WORK}/complete.db")
place("${WORK}/complete.db")
expect_same("${WORK}/complete.db" "${COMPLETE}" "a complete database")

file(COPY_FILE "${SAMPLE}" "${WORK}/older-sample.db")
file(APPEND "${WORK}/older-sample.db" "older")
place("${WORK}/older-sample.db")
expect_same("${WORK}/older-sample.db" "${SAMPLE}" "an older sample")
