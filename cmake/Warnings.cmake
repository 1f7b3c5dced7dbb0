# The project's warnings, on one interface target that every target links.
add_library(zez_warnings INTERFACE)
target_compile_options(zez_warnings INTERFACE
  -Wall -Wextra -Wnon-virtual-dtor -Woverloaded-virtual -Wshadow
  $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast>)
if(ZEZ_WERROR)
  target_compile_options(zez_warnings INTERFACE -Werror)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # False positives of GCC 12: -Wrestrict on std::string code inlined at -O3, and
  # -Wmaybe-uninitialized inside libstdc++ when the sanitizers instrument it.
  target_compile_options(zez_warnings INTERFACE $<$<CONFIG:Release>:-Wno-restrict>)
  if(ZEZ_SANITIZE)
    target_compile_options(zez_warnings INTERFACE -Wno-maybe-uninitialized)
  endif()
endif()
