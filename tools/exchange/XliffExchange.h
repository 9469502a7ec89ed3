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
// po2xliff's header unit, whose ids are running numbers). Markup that CAT tools write is undone:
// segments (<mrk mtype="seg">) joined, <g> unwrapped, <x/>, <ph>, <bpt>/<ept> that stand for the
// source's placeholders, accelerators or shortcuts turned back into them. States "translated",
// "signed-off" and "final", or none, count as translated unless the unit is approved="no"; a
// non-empty target of any other state of XLIFF 1.2 ("new" and "needs-translation" too) as fuzzy.
// Comments and processing instructions are skipped, CDATA sections are text. Bytes that are not
// UTF-8 (one message, naming the likely encoding), a DOCTYPE or a reference to an entity that XML
// does not define refuse the whole file, as does XML that is not well-formed, another root or
// version, or groups nested more than 256 deep. A unit with other markup, markup nested more than
// 256 deep, a character that PoTextCharacterForbidden names, a second <target>, an unknown state or
// no identification is refused, named with the line of the element at fault and counted in
// `file.Refused`. Every fault lands in `diagnostics`; false when there was one.
bool XliffRead(const std::string& text, const std::string& path, TImportedFile& file, TDiagnostics& diagnostics);
