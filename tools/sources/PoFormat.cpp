/*
 * Turns a text into quoted PO lines in one pass per line of the value. Each line is escaped into a
 * buffer, with an array beside it that holds one break rule per byte; libunistring then marks
 * where to wrap, and the marked bytes are copied out between quotes. Both arrays must stay as long
 * as the escaped text, since they share its byte index.
 */
#include "tools/sources/PoFormat.h"

#include <unilbrk.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t PageWidth = 79;

// Zero means no letter escape; the backslash and the quote also give zero, so the caller tests for
// them itself.
char EscapeLetter(char character) {
  switch (character) {
    case '\a':
      return 'a';
    case '\b':
      return 'b';
    case '\f':
      return 'f';
    case '\n':
      return 'n';
    case '\r':
      return 'r';
    case '\t':
      return 't';
    case '\v':
      return 'v';
    default:
      return 0;
  }
}

std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

}  // namespace

bool PoStringWrite(std::string& out, std::string_view prefix, std::string_view keyword, std::string_view value) {
  // Checked before the first append, so that a refusal leaves the output untouched.
  for (const char character : value)
    if (EscapeLetter(character) != 0 && character != '\n' && character != '\t') return false;
  std::string portion;
  std::vector<char> overrides;
  std::vector<char> breaks;
  bool firstLine = true;
  // Each line of the value (up to and with its "\n") is wrapped on its own.
  std::size_t start = 0;
  // The test comes last so that an empty value still writes its keyword and an empty pair of
  // quotes.
  do {
    std::size_t end = value.find('\n', start);
    end = end == std::string_view::npos ? value.size() : end + 1;
    portion.clear();
    overrides.clear();
    for (std::size_t index = start; index < end;) {
      const char character = value[index];
      const char letter = EscapeLetter(character);
      if (letter != 0 || character == '\\' || character == '"') {
        portion += '\\';
        portion += letter != 0 ? letter : character;
        overrides.push_back(UC_BREAK_UNDEFINED);
        overrides.push_back(UC_BREAK_PROHIBITED);
        ++index;
        continue;
      }
      // A sequence cut short by the end of the line is clamped, so the copy never runs past it.
      const std::size_t length = std::min(Utf8Length(static_cast<unsigned char>(character)), end - index);
      portion.append(value.data() + index, length);
      overrides.push_back(UC_BREAK_UNDEFINED);
      overrides.insert(overrides.end(), length - 1, UC_BREAK_PROHIBITED);
      index += length;
    }
    // Never a break just before the "\n" that ends the line.
    if (end > start && value[end - 1] == '\n') overrides[portion.size() - 2] = UC_BREAK_PROHIBITED;
    breaks.assign(portion.size(), 0);
    // Room for the quotes; the lines after the first start after the prefix and a quote.
    const int afterBreak = static_cast<int>(prefix.size()) + 1;
    // With the prefix "#~ " this is 79 - 1 - 4 = 74 columns of text between the quotes.
    const int width = static_cast<int>(PageWidth) - 1 - afterBreak;
    int column = 0;
    for (;;) {
      // Columns count from where wrapped text starts: an unprefixed "msgid" begins at 6, which
      // leaves 71 of 77. The second round, with the keyword on its own line, begins at 0 and so
      // may break elsewhere.
      column =
          static_cast<int>(prefix.size()) + (firstLine ? static_cast<int>(keyword.size()) + 1 : 0) + 1 - afterBreak;
      ulc_width_linebreaks(portion.data(), portion.size(), width, column, 0, overrides.data(), "UTF-8", breaks.data());
      // A first line that would wrap, or whose value goes on, starts empty.
      if (!firstLine || portion.empty()) break;
      // A long word without a break shows up in the column alone.
      const bool wraps = end < value.size() || column > width ||
                         std::memchr(breaks.data(), UC_BREAK_POSSIBLE, breaks.size()) != nullptr;
      if (!wraps) break;
      out.append(prefix).append(keyword).append(" \"\"\n");
      firstLine = false;
    }
    out.append(prefix);
    if (firstLine) out.append(keyword).append(" ");
    firstLine = false;
    out += '"';
    for (std::size_t index = 0; index < portion.size(); ++index) {
      if (breaks[index] == UC_BREAK_POSSIBLE) out.append("\"\n").append(prefix).append("\"");
      out += portion[index];
    }
    out += "\"\n";
    start = end;
  } while (start < value.size());
  return true;
}
