# lclib_upper_case_table(TARGET)
# Adds the portable upper-casing and ANSI conversion to TARGET: CodeUnitUpperCase, generated at
# build time from the Unicode data that Debian ships (package unicode-data), and
# CodeUnitsPortable.cpp beside it. TARGET must reach the platform headers as "platform/Name.h"
# (lclib_platform itself, or a target that links it).
function(lclib_upper_case_table target)
  set(data /usr/share/unicode/UnicodeData.txt)
  if(NOT EXISTS ${data})
    message(FATAL_ERROR "${data} is missing; install it with: apt-get install unicode-data")
  endif()
  set(script ${PROJECT_SOURCE_DIR}/scripts/upper-case-table)
  set(table ${CMAKE_CURRENT_BINARY_DIR}/CodeUnitUpperCaseTable.cpp)
  # One rule per folder: a second target here shares the table instead of adding a second rule
  # for the same output.
  get_property(generated DIRECTORY PROPERTY LCLIB_UPPER_CASE_TABLE)
  if(NOT generated)
    add_custom_command(OUTPUT ${table}
      COMMAND python3 ${script} ${data} ${table}
      DEPENDS ${script} ${data}
      COMMENT "Generating the upper-case table from ${data}"
      VERBATIM)
    set_property(DIRECTORY PROPERTY LCLIB_UPPER_CASE_TABLE ON)
  endif()
  target_sources(${target} PRIVATE ${table} ${PROJECT_SOURCE_DIR}/platform/CodeUnitsPortable.cpp)
endfunction()
