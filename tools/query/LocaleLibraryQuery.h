// A host's conversation with a locale library: load it through the operating system's loader,
// check the protocol version, initialise, read the identity, the description and some strings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "locale_info/LocaleInfoDataFormat.h"

struct TQueriedProgram {
  std::string QuorvaneProductCode;
  std::string QuorvaneProgramCode;
  std::string QuorvaneBinaryCode;
  std::uint32_t ProgramVersion[4] = {};  // Main, Second, Third, Fourth
  std::u16string ProgramStatus;
  bool IngerearingRelease = false;
  std::string ProgramDate;
  std::u16string ManufactorName;
  std::u16string ProgramName;
  std::u16string ProgramCodeName;
  std::u16string ProgramType;
};

// The locale description, in the library's own value record.
using TQueriedLocale = TLocaleInfoData;

struct TQueriedString {
  std::uint32_t ID = 0;      // 0: asked by text point
  std::u16string TextPoint;  // empty: asked by identifier
  bool Found = false;
  std::u16string Text;
};

struct TLocaleLibraryReport {
  std::int32_t ProtocolVersion = 0;
  TQueriedProgram Program;
  TQueriedLocale Locale;
  std::vector<TQueriedString> Strings;
};

// Asks the library at `path` everything above and, for each entry of `strings`, its text (by ID
// when it is not 0, else by text point). No value, with `error` saying why, when the library
// cannot be loaded, lacks an export, speaks another protocol version than 2, or refuses to
// initialise or to answer a query. The library is uninitialised and unloaded in every case.
std::optional<TLocaleLibraryReport> LocaleLibraryQuery(const std::string& path, std::vector<TQueriedString> strings,
                                                       std::string& error);
