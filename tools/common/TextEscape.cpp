/*
 * Turns four special characters into two-character escapes and back, so that text with tabs or
 * line ends fits in one column. TextUnescape undoes TextEscape, and since a backslash is itself
 * escaped, a literal backslash followed by "n" survives the round trip.
 */
#include "tools/common/TextEscape.h"

std::string TextEscape(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (const char character : text) {
    switch (character) {
      case '\t':
        result += "\\t";
        break;
      case '\n':
        result += "\\n";
        break;
      case '\r':
        result += "\\r";
        break;
      case '\\':
        result += "\\\\";
        break;
      default:
        result += character;
    }
  }
  return result;
}

std::optional<std::string> TextUnescape(std::string_view text, std::size_t& badOffset) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t index = 0; index < text.size(); ++index) {
    if (text[index] != '\\') {
      result += text[index];
      continue;
    }
    // A backslash at the very end yields a zero character, which falls into the default case and
    // is refused like an unknown escape: "ab\" gives offset 2.
    const char escaped = index + 1 < text.size() ? text[index + 1] : '\0';
    switch (escaped) {
      case 't':
        result += '\t';
        break;
      case 'n':
        result += '\n';
        break;
      case 'r':
        result += '\r';
        break;
      case '\\':
        result += '\\';
        break;
      default:
        badOffset = index;
        return std::nullopt;
    }
    // Steps over the escape letter; the loop then steps once more to the next character.
    ++index;
  }
  return result;
}
