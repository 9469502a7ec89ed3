# lclib_locale_library_build(TARGET RESOURCES NAME file ... [RC_INCLUDE file])
# A locale library with the given raw data resources; tests build libraries with data of their own.
function(lclib_locale_library_build target)
  add_library(${target} SHARED)
  set_target_properties(${target} PROPERTIES PREFIX "")
  target_link_libraries(${target} PRIVATE lclib_locale_dll lclib_platform_entry)
  if(LCLIB_LINK_TIME_OPTIMIZE)
    # The code is made at the link, with the modules' own options.
    target_link_options(${target} PRIVATE -flto=auto -fuse-linker-plugin -fno-exceptions)
    if(WIN32)
      # As the modules are compiled: for size, without unwind tables, a section per function for the
      # linker to drop what nothing calls. The code made at the link takes the link's options.
      target_link_options(${target} PRIVATE -Os -fno-asynchronous-unwind-tables -fno-unwind-tables -ffunction-sections
                          -fdata-sections)
    endif()
  endif()
  if(WIN32)
    # Undecorated stdcall names, in the protocol's export order.
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/protocol/LocaleDLL.def)
    # Stripped by the linker, which keeps the header's zero timestamp and writes its checksum; the
    # strip tool would stamp the time of stripping. The build's DLL is the one that ships.
    target_link_options(${target} PRIVATE -s)
    # What a hardened host checks in the header: relocatable (DYNAMIC_BASE) and NX_COMPAT, the
    # linker's defaults, and NO_SEH, since the library has no exception handlers.
    target_link_options(${target} PRIVATE -Wl,--dynamicbase -Wl,--nxcompat -Wl,--no-seh)
    # Windows Vista (6.0) at the least, as the header says: the library takes slim reader/writer
    # locks, which older systems lack.
    target_link_options(${target} PRIVATE -Wl,--major-os-version,6 -Wl,--minor-os-version,0
      -Wl,--major-subsystem-version,6 -Wl,--minor-subsystem-version,0)
  else()
    target_link_options(${target} PRIVATE
      -Wl,--version-script=${PROJECT_SOURCE_DIR}/protocol/LocaleDLL.map -Wl,--no-undefined)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/protocol/LocaleDLL.map)
  endif()
  lclib_embed_resources(${target} ${ARGN})
endfunction()

# lclib_locale_library(CODE DIR): lc<CODE> with the packed resources (the string data with its
# index, the locale description, the program information, their digest) and the version
# information that the packer wrote into DIR.
function(lclib_locale_library code resourceDir)
  lclib_locale_library_build(lc${code}
    RESOURCES
      LOCALEAXISSINGLE ${resourceDir}/LocaleAxisSingle.bin
      LOCALEAXISSINGLEINDEX ${resourceDir}/LocaleAxisSingleIndex.bin
      LOCALEINFO ${resourceDir}/LocaleInfo.bin
      PROGRAMINFO ${resourceDir}/ProgramInfo.bin
      RESOURCEDIGEST ${resourceDir}/ResourceDigest.bin
    RC_INCLUDE ${resourceDir}/version.rc)
endfunction()
