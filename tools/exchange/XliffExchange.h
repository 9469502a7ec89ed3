// XLIFF 1.2 files, read and written with pugixml: one trans-unit a string, the identifier as its
// id, the text point as its resname, the source text and the translation with its state.
#pragma once

#include <string>
#include <vector>

#include "tools/common/Diagnostic.h"
#include "tools/exchange/TranslationExchange.h"

// The document as XLIFF text.
std::string XliffText(const TExchangeDocument& document);

// The trans-units of an XLIFF 1.2 text read from `path`, in document order, each with its line.
// Faults (not well-formed XML, another root or version, a trans-unit without id or with markup
// inside its source or target, an unknown state) land in `diagnostics` with their line. States
// "translated", "signed-off" and "final", or none, count as translated; "new" and
// "needs-translation" as untranslated; the other states as fuzzy.
std::vector<TImportedMessage> XliffRead(const std::string& text, const std::string& path, TDiagnostics& diagnostics);
