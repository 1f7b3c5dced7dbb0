# zez_public_headers(target folder): the target's include folder holds only src/<folder>, as
# <build>/include/<target>/<folder> linked to it, so that "<folder>/Header.h" resolves for the
# target and its users and a header of a library they do not link does not.
function(zez_public_headers target folder)
  set(include_root ${PROJECT_BINARY_DIR}/include/${target})
  set(link ${include_root}/${folder})
  get_filename_component(link_parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${link} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${include_root})
endfunction()
