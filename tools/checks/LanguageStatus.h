// How far each language folder is translated, against the reference language.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/checks/TranslationStates.h"
#include "tools/common/Diagnostic.h"
#include "tools/sources/StringsSource.h"

struct TLanguageStatus {
  std::string Code;
  std::string Name;          // NameOnEnglish of its locale.toml
  TReferenceCounts Counts;   // every string of the reference in its state, as check counts them
  std::size_t Warnings = 0;  // faults of texts; the states above are not counted again
  std::size_t Errors = 0;    // faults of its sources and against the reference
};

struct TStatusReport {
  std::string Reference;
  TReferenceCounts Strings;  // of the reference: all untranslated, but those empty in every language
  std::vector<TLanguageStatus> Languages;
};

// One language folder read and checked against the reference's strings, as status counts it.
struct TLanguageCheck {
  TLanguageStatus Status;
  bool Master = false;   // the strings are a PO master (strings.po), whose states are in States
  TStringsFile Strings;  // otherwise: the strings.tsv
  TTranslationStates States;
  TLanguageCheckSettings Settings;  // of its locale.toml and the reference
  TDiagnostics Findings;            // of its locale.toml and strings, and against the reference
};

TLanguageCheck LanguageCheck(const std::filesystem::path& folder, const TStringsFile& reference);

// Every <four hex digits>/ folder of `resources` but the reference, in order of code. The
// reference's own faults land in `diagnostics`; a language's are counted, not listed.
TStatusReport LanguageStatusCollect(const std::filesystem::path& resources, const std::filesystem::path& reference,
                                    TDiagnostics& diagnostics);

// Translated share of the strings to translate in whole percent, rounded down: 100 only when
// nothing is missing.
std::size_t LanguageStatusPercent(const TLanguageStatus& status);

std::string StatusReportText(const TStatusReport& report);
std::string StatusReportJson(const TStatusReport& report);
