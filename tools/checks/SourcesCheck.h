// The three sources of a language (program.toml, locale.toml, strings.tsv or strings.po) read and verified
// together, as pack and check see them, and the command-line options that name them.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "locale_info/LocaleInfoClassHeaders.h"
#include "program_info/ProgramInfoClass.h"
#include "string_store/LocaleAxisSingleClassHeaders.h"
#include "tools/checks/ReferenceCheck.h"
#include "tools/common/Diagnostic.h"

struct TSourcePaths {
  std::string Program;
  std::string Locale;
  std::string Strings;
  std::string Code;       // the library's four hex digits, when the caller names them
  std::string Folder;     // a language folder, instead of the three files
  std::string Reference;  // the reference language's folder; empty for none
  bool Strict = false;    // warnings fail as errors do
  bool UseFuzzy = false;  // a PO master's fuzzy translations are packed too
};

struct TSources {
  TProgramInfoData Program;
  TLocaleInfoData Locale;
  std::vector<TLocaleStringData> Strings;
  std::size_t Errors = 0;
  std::size_t Warnings = 0;
  TReferenceCounts Counts;  // of the strings against the reference
  bool Counted = false;     // false without a reference
};

// Reads and verifies all three sources; every fault of every file lands in `diagnostics`. The
// strings are a strings.tsv or a PO master (strings.po); a PO master needs the reference, which
// gives the identifiers and the order: its translated messages of the current source texts are
// packed (with UseFuzzy its fuzzy ones as well), and the strings whose source is empty, empty.
TSources SourcesRead(const TSourcePaths& paths, TDiagnostics& diagnostics);

// The three files of a language folder, or as named one by one; false with a message when neither
// is complete.
bool SourcePathsComplete(TSourcePaths& paths, std::ostream& err);

// How many warnings pack prints; check prints them all.
inline constexpr std::size_t PackWarningsShown = 20;

// Every error and the first `warningsShown` warnings, in their order; then, when warnings were
// left out, a line that counts them and points to lctool check, which prints them all.
void DiagnosticsSummaryPrint(const TDiagnostics& diagnostics, std::size_t warningsShown, std::ostream& err);

// Errors, or warnings under --strict.
bool SourcesFail(const TSourcePaths& paths, const TSources& sources);

// The folder argument and the --program, --locale, --strings, --reference, --strict and --code
// options, with the strings.tsv format summary as the command's footer.
void SourceOptionsAdd(CLI::App& command, TSourcePaths& paths);
