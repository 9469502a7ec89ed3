// A translation file whose bytes are not UTF-8: which encoding they most likely are, and one
// message for the whole file with the command that converts it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/common/Diagnostic.h"

struct TTextEncoding {
  const char* Name;       // as people call it: "Big5"
  const char* IconvName;  // as iconv -f takes it: "BIG5"
};

// The encoding that `bytes` most likely are, among UTF-16, Shift-JIS, Big5 and GBK: UTF-16 by a byte
// order mark or by zero bytes in every other place; the others only when the whole text decodes in
// them, and then by what each writes most (Japanese kana in Shift-JIS, trail bytes below 0x7F in
// Big5, both bytes above 0xA0 in GBK's GB2312 part). No value when none fits.
std::optional<TTextEncoding> TextEncodingGuess(std::string_view bytes);

// True when `text` is UTF-8 throughout. Else one diagnostic for `path`, at the first line that is
// not, counting the lines that are not and naming the likely encoding with the iconv command that
// converts the file; false.
bool TextUtf8Check(const std::string& text, const std::string& path, TDiagnostics& diagnostics);
