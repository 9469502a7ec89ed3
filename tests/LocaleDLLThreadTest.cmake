# Calls from several threads at once, against lc0404 and lclarge, which answer from their index, and
# their twins without it, which the store answers; the test compares the answers with the string
# data that it embeds itself.
lclib_test(LocaleDLLThreadTest SOURCES LocaleDLLThreadTest.cpp LINKS lclib_host lclib_string_store
  RESOURCES DATA0404 ${packed0404}/LocaleAxisSingle.bin DATALARGE ${large}/LocaleAxisSingle.bin)
add_dependencies(LocaleDLLThreadTest lc0404 lcstore0404 lclarge lcstorelarge)
find_package(Threads REQUIRED)
target_link_libraries(LocaleDLLThreadTest PRIVATE Threads::Threads)
target_compile_definitions(LocaleDLLThreadTest PRIVATE LCLIB_LIBRARY_PATH="$<${libraryPath}:lc0404>"
  LCLIB_STORE_LIBRARY_PATH="$<${libraryPath}:lcstore0404>" LCLIB_LARGE_LIBRARY_PATH="$<${libraryPath}:lclarge>"
  LCLIB_LARGE_STORE_LIBRARY_PATH="$<${libraryPath}:lcstorelarge>")
