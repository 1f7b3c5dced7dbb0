# ld.lld links the program in about a quarter of GNU ld's time; it is used when installed.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ZEZ_HAS_LLD)
if(ZEZ_HAS_LLD)
  add_link_options(-fuse-ld=lld)
endif()
