# lclib-config.cmake: the host kit as a CMake package, in the unpacked kit's folder.
#
#   find_package(lclib 1.2 CONFIG REQUIRED)   # -Dlclib_DIR=<the kit's folder>, or CMAKE_PREFIX_PATH
#   target_link_libraries(host PRIVATE lclib::lclib)
#   lclib_copy_libraries(host)                 # or: lclib_copy_libraries(host CODES 0404 0409)
#
# lclib::lclib carries the kit's headers and its C sources (the loader and the language picking),
# which a target that links it compiles: a project of C++ alone (project(app CXX)) gets C enabled
# here, with the C compiler of its toolchain. The libraries themselves are
# loaded at run time by full path, never linked; they are the target's LCLIB_RUNTIME_FILES, and
# lclib_copy_libraries puts them beside the program after each build. 32-bit Windows programs only:
# the version file refuses a 64-bit project.
cmake_minimum_required(VERSION 3.19)

get_property(_lclibLanguages GLOBAL PROPERTY ENABLED_LANGUAGES)
if(NOT "C" IN_LIST _lclibLanguages)
  enable_language(C)
endif()
unset(_lclibLanguages)

if(NOT TARGET lclib::lclib)
  file(GLOB _lclibLibraries "${CMAKE_CURRENT_LIST_DIR}/lc[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f].dll")
  add_library(lclib::lclib INTERFACE IMPORTED)
  set_target_properties(lclib::lclib PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}"
    INTERFACE_SOURCES "${CMAKE_CURRENT_LIST_DIR}/lclib_load.c;${CMAKE_CURRENT_LIST_DIR}/lclib_language.c"
    INTERFACE_LINK_LIBRARIES "${CMAKE_DL_LIBS}"
    LCLIB_FOLDER "${CMAKE_CURRENT_LIST_DIR}"
    LCLIB_RUNTIME_FILES "${_lclibLibraries}")
  unset(_lclibLibraries)
endif()

# lclib_copy_libraries(TARGET [CODES code...]): copies the kit's lc<code>.dll files, every one or
# those of CODES, beside TARGET's program after each build.
function(lclib_copy_libraries target)
  cmake_parse_arguments(LCLIB "" "" "CODES" ${ARGN})
  get_target_property(files lclib::lclib LCLIB_RUNTIME_FILES)
  if(LCLIB_CODES)
    get_target_property(folder lclib::lclib LCLIB_FOLDER)
    set(files "")
    foreach(code IN LISTS LCLIB_CODES)
      if(NOT EXISTS "${folder}/lc${code}.dll")
        message(FATAL_ERROR "lclib_copy_libraries: the kit has no lc${code}.dll")
      endif()
      list(APPEND files "${folder}/lc${code}.dll")
    endforeach()
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${files} $<TARGET_FILE_DIR:${target}>
    VERBATIM)
endfunction()
