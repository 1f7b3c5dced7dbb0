# cmake -DBINARIES=a;b -P ListingsNameEveryCase.cmake: fails when a test binary's listing shows a
# case as raw bytes, which gtest prints for a struct without PrintTo (heap addresses among them,
# different at every run).
foreach(binary IN LISTS BINARIES)
  execute_process(COMMAND ${binary} --gtest_list_tests OUTPUT_VARIABLE listing
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${binary} --gtest_list_tests failed")
  endif()
  string(REGEX MATCH "[^\n]*-byte object <[^\n]*" raw "${listing}")
  if(raw)
    message(FATAL_ERROR "${binary} lists a case as raw bytes:\n${raw}")
  endif()
endforeach()
