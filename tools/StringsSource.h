// The strings source: one entry a line, identifier, text point and text separated by tabs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "string_store/LocaleAxisSingleClassHeaders.h"
#include "tools/Diagnostic.h"

// Reads a whole source (UTF-8; "#" starts a comment line; empty lines and a leading byte order
// mark are skipped; a line may end in CR LF). Returns the entries of the sound lines in source
// order and adds a diagnostic for every fault of every line: a bad identifier, a bad text point, a
// bad escape, invalid UTF-8, a missing or extra column, a repeated identifier or text point key.
std::vector<TLocaleStringData> StringsSourceParse(std::string_view text, const std::string& fileName,
                                                  TDiagnostics& diagnostics);

// The source line of one entry, without its line end; the text point and the text are escaped.
// `lossless` is set to false when a string holds an unpaired surrogate, which UTF-8 cannot carry.
std::string StringsSourceLine(const TLocaleStringData& entry, bool& lossless);
