// PO files from PO editors and translation platforms, as messages to merge into a master.
#pragma once

#include <string>

#include "tools/common/Diagnostic.h"
#include "tools/exchange/TranslationExchange.h"

// The messages of the PO file at `path` other than its header and obsolete ones, in file order,
// each with its line, its text point (msgctxt, else a "#:" reference that is one), its identifier
// ("#. ID n" or a "#: n" reference)
// and its state (empty: untranslated; fuzzy; else translated); the header's Language and fields.
// A message holding a character that PoTextCharacterForbidden names is refused, with its line, and
// counted in `file.Refused`. Every fault of the file lands in `diagnostics` with its line; false when
// there was one.
bool PoFileRead(const std::string& path, TImportedFile& file, TDiagnostics& diagnostics);
