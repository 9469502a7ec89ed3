// A pass over a TOML document's text before the parser sees it: the depth that its tables, dotted
// keys, arrays and inline tables reach, its strings that never close, and text left unquoted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tools/common/Diagnostic.h"

// Far beyond the two levels that the locale and program descriptions use; the parser recurses
// once a level, so a header of 100,000 dotted parts would overflow its stack.
inline constexpr std::size_t TomlDepthMax = 64;

// False, with one diagnostic at its line, for a document that nests deeper than TomlDepthMax,
// holds a string that does not close (on its line, or for a multi-line string before the end), or
// a character outside ASCII outside its strings and comments (text left unquoted).
// Other faults are left to the parser, which says what they are: the pass stops at the first
// thing that it does not take for TOML, and the document passes.
bool TomlStructureCheck(std::string_view text, const std::string& fileName, TDiagnostics& diagnostics);
