# The committed script table is what its generator makes of OpenCC's dictionaries, and the
# generator refuses a folder without them.
# cmake -DGENERATOR=... -DDATA=/usr/share/opencc -DCOMMITTED=... -DWORK=... -P ChineseScriptTableTest.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${GENERATOR} ${DATA} ${WORK}/ChineseScriptTable.cpp RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the generator failed on ${DATA}: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${COMMITTED} ${WORK}/ChineseScriptTable.cpp
  RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} differs from what the generator makes of ${DATA}; "
    "write it anew with: cmake --build --preset linux32 --target chinese-script-table-update")
endif()
execute_process(COMMAND ${GENERATOR} ${WORK}/absent ${WORK}/Refused.cpp RESULT_VARIABLE status ERROR_VARIABLE said)
if(status EQUAL 0 OR EXISTS ${WORK}/Refused.cpp OR NOT said MATCHES "absent/STCharacters.ocd2: cannot be opened")
  message(FATAL_ERROR "a folder without the dictionaries was not refused by name: ${status} ${said}")
endif()
