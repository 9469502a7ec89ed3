// The parts of a PO master that need no PO library: header fields and the identifier comment.
#include "tools/sources/PoMaster.h"

#include <cstdio>

#include "tools/common/Utf8Text.h"
#include "tools/sources/StringsSource.h"

namespace {

// The offset of the line "field: ..." in `header`, or npos.
std::size_t FieldLine(const std::string& header, const std::string& field) {
  // The colon belongs to the prefix and the comparison starts at a line's first character, so only
  // a whole field name matches: "Language" passes over "Language-Team: ..." and over a value that
  // holds the word.
  const std::string prefix = field + ":";
  for (std::size_t start = 0; start < header.size();) {
    if (header.compare(start, prefix.size(), prefix) == 0) return start;
    const std::size_t end = header.find('\n', start);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return std::string::npos;
}

}  // namespace

std::string PoHeaderField(const std::string& header, const std::string& field) {
  const std::size_t line = FieldLine(header, field);
  if (line == std::string::npos) return "";
  std::size_t start = line + field.size() + 1;
  // The last line may lack its line feed; find then gives npos, and the minimum turns that into
  // the header's end.
  const std::size_t end = std::min(header.find('\n', start), header.size());
  while (start < end && header[start] == ' ') ++start;
  return header.substr(start, end - start);
}

// The new line takes the place of the field's first line, so the other fields keep their order; a
// field that is absent goes to the end.
std::string PoHeaderFieldSet(const std::string& header, const std::string& field, const std::string& value) {
  const std::string line = field + ": " + value + "\n";
  const std::size_t start = FieldLine(header, field);
  // A header whose last line is unterminated gets a line feed first, or the new field would run
  // into that line's value.
  if (start == std::string::npos) return header + (header.empty() || header.back() == '\n' ? "" : "\n") + line;
  const std::size_t end = header.find('\n', start);
  return header.substr(0, start) + line + (end == std::string::npos ? "" : header.substr(end + 1));
}

std::optional<std::uint32_t> PoMessageIdentifier(const TPoMessage& message) {
  for (std::size_t start = 0; start < message.ExtractedComments.size();) {
    std::size_t end = message.ExtractedComments.find('\n', start);
    if (end == std::string::npos) end = message.ExtractedComments.size();
    const std::string_view line(message.ExtractedComments.data() + start, end - start);
    // For "ID 42" the parser gets "42". A line whose rest is no identifier is passed over and the
    // search goes on, with the references tried last.
    if (line.rfind("ID ", 0) == 0)
      if (const auto identifier = StringIdentifierParse(line.substr(3))) return identifier;
    start = end + 1;
  }
  for (const std::string& reference : message.References)
    if (const auto identifier = StringIdentifierParse(reference)) return identifier;
  return std::nullopt;
}

// The escaping works on UTF-8 bytes, so one character can give several escapes: U+00E9 becomes
// "%C3%A9". A "+" or "%" of the text itself is escaped too, which lets PoMessageTextPoint undo the
// quoting without ambiguity.
std::string PoReferenceOfTextPoint(const std::u16string& textPoint) {
  static const char* const Hex = "0123456789ABCDEF";
  std::string reference;
  for (const char byte : Utf8Of(textPoint)) {
    // Where char is signed, a byte from 0x80 up would be negative and index outside Hex.
    const auto unit = static_cast<unsigned char>(byte);
    if ((unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z') || (unit >= '0' && unit <= '9') || unit == '-' ||
        unit == '.' || unit == '_' || unit == '~')
      reference += byte;
    else if (unit == ' ')
      reference += '+';
    else
      reference += {'%', Hex[unit >> 4], Hex[unit & 15]};
  }
  return reference;
}

std::optional<std::u16string> PoMessageTextPoint(const TPoMessage& message) {
  if (message.Context) return message.Context;
  for (const std::string& reference : message.References) {
    if (StringIdentifierParse(reference)) continue;
    std::string bytes;
    for (std::size_t index = 0; index < reference.size(); ++index) {
      if (reference[index] == '+') {
        bytes += ' ';
      } else if (reference[index] != '%') {
        bytes += reference[index];
      } else {
        // Gives -1 past the end as well, so a reference cut off after "%" or "%2" counts as broken
        // quoting.
        const auto digit = [&](std::size_t at) {
          const char hex = at < reference.size() ? reference[at] : '\0';
          return hex >= '0' && hex <= '9'   ? hex - '0'
                 : hex >= 'A' && hex <= 'F' ? hex - 'A' + 10
                 : hex >= 'a' && hex <= 'f' ? hex - 'a' + 10
                                            : -1;
        };
        const int high = digit(index + 1), low = digit(index + 2);
        if (high < 0 || low < 0) return std::nullopt;
        // "%21" gives 2 * 16 + 1 = 33, the "!".
        bytes += static_cast<char>(high * 16 + low);
        index += 2;
      }
    }
    std::size_t badOffset = 0;
    // The first reference that is no identifier settles the answer; later ones are not tried.
    return Utf8Decode(bytes, badOffset);
  }
  return std::nullopt;
}

std::optional<char32_t> PoTextCharacterForbidden(const std::u16string& text) {
  for (std::size_t index = 0; index < text.size(); ++index) {
    char32_t character = text[index];
    const bool high = character >= 0xD800 && character <= 0xDBFF;
    // A surrogate pair is judged as the one character it encodes, and its second half is skipped:
    // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
    if (high && index + 1 < text.size() && text[index + 1] >= 0xDC00 && text[index + 1] <= 0xDFFF)
      character = 0x10000 + ((character - 0xD800) << 10) + (text[++index] - 0xDC00);
    const bool control =
        (character < 0x20 && character != u'\t' && character != u'\n') || (character >= 0x7F && character <= 0x9F);
    // The mask drops the plane and the lowest bit, so one test takes the last two code points of
    // each plane: 0x1FFFF & 0xFFFE is 0xFFFE.
    const bool noncharacter = (character >= 0xFDD0 && character <= 0xFDEF) || (character & 0xFFFE) == 0xFFFE;
    // Pairs were combined above, so what is still in this range stands alone.
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    if (control || noncharacter || surrogate) return character;
  }
  return std::nullopt;
}

std::string PoTextCharacterFault(char32_t character, const std::string& where) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
  return std::string("the character ") + code + (character == U'\r' ? " (a carriage return)" : "") + where +
         ", which a PO master cannot carry";
}
