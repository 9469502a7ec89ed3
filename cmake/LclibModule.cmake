# lclib_folder_include(TARGET FOLDER [PUBLIC|INTERFACE|PRIVATE])
# Makes the headers of FOLDER reachable as "FOLDER/Name.h" for TARGET and, unless PRIVATE, for
# every target that links it, and for no one else: the include path holds a link to FOLDER alone,
# never the repository root, so a file cannot include a module that its target does not link.
function(lclib_folder_include target folder)
  set(scope PUBLIC)
  if(ARGC GREATER 2)
    set(scope ${ARGV2})
  endif()
  set(root ${CMAKE_BINARY_DIR}/include/${folder})
  if(NOT EXISTS ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()
