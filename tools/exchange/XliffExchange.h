// XLIFF 1.2 files, read and written with pugixml: one trans-unit a string, the identifier as its
// id and in a note "ID n", the text point as its resname, the source text and the translation with
// its state.
#pragma once

#include <string>

#include "tools/common/Diagnostic.h"
#include "tools/exchange/TranslationExchange.h"

// The master as XLIFF text: translated units "translated" (approved), fuzzy ones
// "needs-review-translation", untranslated ones "needs-translation"; translator comments as notes.
std::string XliffText(const TLanguageMaster& language);

// The trans-units of an XLIFF 1.2 (or 1.1) text read from `path`, in document order, each with its
// line; the file's target-language, or the Language of a gettext header unit (as po2xliff
// writes). A unit is identified by its resname, else a location without a line number (where
// po2xliff keeps a "#:" reference), and by its note "ID n", else its id (not in a file with
// po2xliff's header unit, whose ids are running numbers). States
// "translated", "signed-off" and "final", or none, count as translated; "new" and
// "needs-translation" as untranslated, unless the unit is approved="no" with a target (as
// translate-toolkit writes a fuzzy message); the other states as fuzzy. Faults (not well-formed
// XML, another root or version, markup inside a source or target, an unknown state, a unit without
// any identification) land in `diagnostics` with their line; false when there was one.
bool XliffRead(const std::string& text, const std::string& path, TImportedFile& file, TDiagnostics& diagnostics);
