/*
 * Writes strings as quoted TOML text. Both functions pass ASCII through CharacterAppend and differ
 * above it: TomlStringQuote keeps UTF-8 bytes as they are, TomlCodeQuote escapes each byte.
 */
#include "tools/sources/TomlText.h"

#include <cstdio>

#include "tools/common/Utf8Text.h"

namespace {

void CharacterAppend(std::string& quoted, unsigned char character) {
  switch (character) {
    case '"':
      quoted += "\\\"";
      return;
    case '\\':
      quoted += "\\\\";
      return;
    case '\t':
      quoted += "\\t";
      return;
    case '\n':
      quoted += "\\n";
      return;
    case '\r':
      quoted += "\\r";
      return;
    default:
      break;
  }
  if (character < 0x20 || character == 0x7F) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(character));
    quoted += escape;
  } else {
    quoted += static_cast<char>(character);
  }
}

}  // namespace

std::string TomlStringQuote(const std::u16string& text, bool& lossless) {
  std::string quoted = "\"";
  // UTF-8 lead and continuation bytes are all 0x80 or above, so only ASCII needs escaping.
  for (const char character : Utf16Encode(text, lossless))
    CharacterAppend(quoted, static_cast<unsigned char>(character));
  return quoted + "\"";
}

std::string TomlCodeQuote(const std::string& code) {
  std::string quoted = "\"";
  for (const char character : code) {
    // Without the cast, a signed char would never reach 0x80.
    const unsigned char byte = static_cast<unsigned char>(character);
    if (byte >= 0x80) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(byte));
      quoted += escape;
    } else {
      CharacterAppend(quoted, byte);
    }
  }
  return quoted + "\"";
}
