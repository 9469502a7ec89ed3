# The index against the store, through the exports: each shipped language and a generated large
# one, built once with the index and once without, so that the store answers every query; and
# lcmismatch, whose index was made from another language's data, so that its header does not match;
# and lcindexversion2, whose index is of the format before.
set(large ${CMAKE_CURRENT_BINARY_DIR}/large)
set(resourceSources ${PROJECT_SOURCE_DIR}/resources)
add_custom_command(OUTPUT ${large}/strings.tsv
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${large}/strings.tsv -DCOUNT=4000 -P ${fixtures}/LargeStringsWrite.cmake
  DEPENDS ${fixtures}/LargeStringsWrite.cmake VERBATIM)
add_custom_command(
  OUTPUT ${large}/LocaleAxisSingle.bin ${large}/LocaleAxisSingleIndex.bin ${large}/LocaleInfo.bin ${large}/ProgramInfo.bin
  COMMAND ${LCLIB_PACKER} pack --program ${resourceSources}/program.toml --locale ${resourceSources}/0404/locale.toml
          --strings ${large}/strings.tsv --output ${large}
  DEPENDS ${LCLIB_PACKER_DEPENDS} ${large}/strings.tsv ${resourceSources}/program.toml
          ${resourceSources}/0404/locale.toml
  VERBATIM)
add_custom_target(lclarge_resources DEPENDS ${large}/LocaleAxisSingle.bin ${large}/LocaleAxisSingleIndex.bin)
set(differentialLibraries "")
set(differentialDefinitions "")
set(differentialResources "")
# Under Wine the test host loads the libraries from its own folder, by name.
if(WIN32)
  set(libraryPath TARGET_FILE_NAME)
else()
  set(libraryPath TARGET_FILE)
endif()
foreach(code 0404 0409 0501 large)
  if(code STREQUAL "large")
    set(packed ${large})
    set(indexed lclarge)
    lclib_locale_library_build(lclarge
      RESOURCES
        LOCALEAXISSINGLE ${packed}/LocaleAxisSingle.bin
        LOCALEAXISSINGLEINDEX ${packed}/LocaleAxisSingleIndex.bin
        LOCALEINFO ${packed}/LocaleInfo.bin
        PROGRAMINFO ${packed}/ProgramInfo.bin)
    add_dependencies(lclarge lclarge_resources)
  elseif(TARGET lc${code})
    set(packed ${CMAKE_BINARY_DIR}/resources/${code})
    set(indexed lc${code})
  else()
    continue()
  endif()
  lclib_locale_library_build(lcstore${code}
    RESOURCES
      LOCALEAXISSINGLE ${packed}/LocaleAxisSingle.bin
      LOCALEINFO ${packed}/LocaleInfo.bin
      PROGRAMINFO ${packed}/ProgramInfo.bin)
  add_dependencies(lcstore${code} ${indexed})
  list(APPEND differentialLibraries ${indexed} lcstore${code})
  # The test walks each language's string data, which it embeds under a name of its own.
  string(TOUPPER "DATA${code}" dataName)
  list(APPEND differentialResources ${dataName} ${packed}/LocaleAxisSingle.bin)
  string(APPEND differentialDefinitions
    "  {\"${code}\", \"$<${libraryPath}:${indexed}>\", \"$<${libraryPath}:lcstore${code}>\", u\"${dataName}\"},\n")
endforeach()
