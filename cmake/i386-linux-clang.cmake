# The fuzz build: the i386 Linux development build compiled with clang, which brings libFuzzer.
include(${CMAKE_CURRENT_LIST_DIR}/i386-linux.cmake)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
