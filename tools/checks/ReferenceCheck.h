// A language's strings against the reference language's (the host program's source texts).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/common/Diagnostic.h"
#include "tools/sources/StringsSource.h"

// Strings whose source text is empty are empty in every language and count nowhere.
struct TReferenceCounts {
  std::size_t Translated = 0;     // packed: a translation of the current source text
  std::size_t Fuzzy = 0;          // translated, but marked fuzzy: not packed
  std::size_t Stale = 0;          // translated from another source text than the current one: not packed
  std::size_t Untranslated = 0;   // no translation
  std::size_t StateWarnings = 0;  // the warnings that report a state counted above rather than a fault of a text
};

// One thing that a translation does not carry over from its source.
struct TTextFinding {
  std::string What;
  std::string Expected;
};

// Against the source text: other placeholders, accelerators beyond the source's, a dropped
// accelerator, another shortcut, a leading or trailing space that the source lacks, an empty text
// where the source has one.
std::vector<TTextFinding> TextMarksCompare(const std::u16string& source, const std::u16string& text);

// A text, quoted and escaped as in the strings source, so that a tab or a line break shows.
std::string TextQuoted(const std::u16string& text);

// Errors: an entry whose text point or identifier the reference lacks, or whose identifier differs
// from the reference's for its text point. Warnings: a reference string the language lacks (given
// at the reference's line) and the findings of TextMarksCompare. A text left empty where the
// source is empty is right.
TReferenceCounts ReferenceCheck(const TStringsFile& language, const TStringsFile& reference, TDiagnostics& diagnostics);
