// A language's strings against the reference language's (the host program's source texts).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/common/Diagnostic.h"
#include "tools/sources/StringsSource.h"

struct TReferenceCounts {
  std::size_t Translated = 0;    // reference strings the language has, with a text where the source has one
  std::size_t Untranslated = 0;  // reference strings the language lacks or leaves empty
};

// Errors: an entry whose text point or identifier the reference lacks, or whose identifier differs
// from the reference's for its text point. Warnings: a reference string the language lacks (given
// at the reference's line), and against the source text: other placeholders, accelerators beyond
// the source's, another shortcut, a leading or trailing space that the source lacks, an empty
// text where the source has one. A text left empty where the source is empty is right.
TReferenceCounts ReferenceCheck(const TStringsFile& language, const TStringsFile& reference, TDiagnostics& diagnostics);
