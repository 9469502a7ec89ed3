// A language's strings against the reference language's (the host program's source texts).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/checks/TextChecks.h"
#include "tools/common/Diagnostic.h"
#include "tools/sources/StringsSource.h"

// Every string of the reference is counted once, in one of these; check, status and review all
// give these figures.
struct TReferenceCounts {
  std::size_t Translated = 0;     // packed: a translation of the current source text
  std::size_t Fuzzy = 0;          // translated, but marked fuzzy: not packed
  std::size_t Stale = 0;          // translated from another source text than the current one: not packed
  std::size_t Untranslated = 0;   // no translation
  std::size_t AlwaysEmpty = 0;    // empty in the reference, so empty in every language and nobody's to translate
  std::size_t StateWarnings = 0;  // the warnings that report a state counted above rather than a fault of a text
  // Of the translated and fuzzy: converted from another language by lctool po derive, not yet reviewed.
  std::size_t Derived = 0;

  std::size_t Strings() const { return Translated + Fuzzy + Stale + Untranslated + AlwaysEmpty; }
  std::size_t ToTranslate() const { return Strings() - AlwaysEmpty; }
};

// The reference's strings, none translated: the figures of a language whose strings cannot be read.
TReferenceCounts ReferenceCountsEmpty(const TStringsFile& reference);

// "550 strings: 547 translated, 1 fuzzy, 0 stale, 0 untranslated, 2 empty in every language", and
// "; 548 derived, not reviewed" where some are.
std::string ReferenceCountsText(const TReferenceCounts& counts);

// The limits that the reference gives its strings, by identifier.
struct TReferenceLimits {
  std::map<std::uint32_t, std::size_t> Columns;  // max-length
  std::map<std::uint32_t, std::size_t> Pixels;   // max-size
};

// The checks' settings of one language and the limits that the reference gives its strings.
struct TLanguageCheckSettings {
  TTextCheckSettings Text;
  TReferenceLimits ReferenceLimits;
};

// The limits of the reference's strings: a comment line "# max-length: N" right above a string
// (among its other comments) limits it to N columns, "# max-size: PIXELS" to as many pixels. A
// limit that is no number is an error.
TReferenceLimits ReferenceLimitsRead(const TStringsFile& reference, TDiagnostics& diagnostics);

// A language's settings: ambiguous characters by its locale identifier, the width factor of its
// locale.toml (the default without one), its UI font (UiFontChosen, opened once), the reference's
// limits.
TLanguageCheckSettings LanguageCheckSettingsOf(std::uint32_t localeIdentifier, std::optional<double> widthFactor,
                                               const TStringsFile& reference, TDiagnostics& diagnostics,
                                               const TUiFontKeys& uiFont = {});

// A string's flags with the reference's limit for it: of two limits, the smaller holds.
TStringCheckFlags LanguageCheckSettingsFlags(const TLanguageCheckSettings& settings, std::uint32_t identifier,
                                             TStringCheckFlags flags);

// ConsistencyFind's reported warnings, at their strings' lines in `file`.
void ConsistencyReport(const std::vector<TConsistencyItem>& items, const std::string& file, TDiagnostics& diagnostics);

// Errors: an entry whose text point or identifier the reference lacks, or whose identifier differs
// from the reference's for its text point. Warnings: a reference string the language lacks (given
// at the reference's line), the findings of TextMarksCompare and of the consistency check. A text
// left empty where the source is empty is right.
TReferenceCounts ReferenceCheck(const TStringsFile& language, const TStringsFile& reference, TDiagnostics& diagnostics,
                                const TLanguageCheckSettings& settings = {});
