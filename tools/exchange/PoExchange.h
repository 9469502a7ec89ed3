// PO files, read and written by GNU gettext's own PO library: one message a string, the text
// point as its context, the source text as msgid, the translation as msgstr.
#pragma once

#include <string>
#include <vector>

#include "tools/common/Diagnostic.h"
#include "tools/exchange/TranslationExchange.h"

// Writes `document` to `path` (replaced only when the whole file was written); a template (POT)
// when `asTemplate`, with every msgstr empty. False, with `error` saying why, on a failed write.
bool PoFileWrite(const TExchangeDocument& document, bool asTemplate, const std::string& path, std::string& error);

// The messages of a PO file other than its header, in file order, each with the line it starts
// on. Every fault of the file (syntax, a charset other than UTF-8, plural forms, invalid UTF-8)
// lands in `diagnostics` with its line.
std::vector<TImportedMessage> PoFileRead(const std::string& path, TDiagnostics& diagnostics);
