#include "tools/common/Utf8Text.h"

#include <cstdint>
#include <cstring>
#include <iterator>

#include <utf8cpp/utf8.h>

namespace {

bool ByteAscii(char character) { return static_cast<unsigned char>(character) < 0x80; }

// Where the ASCII bytes from `start` end, four at a time.
std::size_t AsciiEnd(std::string_view text, std::size_t start) {
  while (start + 4 <= text.size()) {
    std::uint32_t word = 0;
    std::memcpy(&word, text.data() + start, 4);
    if ((word & 0x80808080u) != 0) break;
    start += 4;
  }
  while (start < text.size() && ByteAscii(text[start])) ++start;
  return start;
}

}  // namespace

// No UTF-8 sequence holds an ASCII byte: each run of other bytes is valid or not on its own.
std::size_t Utf8InvalidFind(std::string_view text) {
  for (std::size_t start = AsciiEnd(text, 0); start < text.size();) {
    std::size_t end = start;
    while (end < text.size() && !ByteAscii(text[end])) ++end;
    const auto invalid = utf8::find_invalid(text.begin() + static_cast<std::ptrdiff_t>(start),
                                            text.begin() + static_cast<std::ptrdiff_t>(end));
    if (invalid != text.begin() + static_cast<std::ptrdiff_t>(end))
      return static_cast<std::size_t>(invalid - text.begin());
    start = AsciiEnd(text, end);
  }
  return std::string_view::npos;
}

std::optional<std::u16string> Utf8Decode(std::string_view text, std::size_t& badOffset) {
  // Most texts of a program are ASCII, and each unit is then its byte.
  if (AsciiEnd(text, 0) == text.size()) return std::u16string(text.begin(), text.end());
  if (const std::size_t invalid = Utf8InvalidFind(text); invalid != std::string_view::npos) {
    badOffset = invalid;
    return std::nullopt;
  }
  // The units counted first, so that the text is allocated once and at its size: a unit for each
  // byte that starts a character, two for one of four bytes.
  std::size_t units = 0;
  for (const char character : text) {
    const auto byte = static_cast<unsigned char>(character);
    units += (byte & 0xC0) != 0x80 ? 1 : 0;
    units += byte >= 0xF0 ? 1 : 0;
  }
  std::u16string result(units, u'\0');
  utf8::unchecked::utf8to16(text.begin(), text.end(), result.begin());
  return result;
}

std::string Utf16Encode(const std::u16string& text, bool& lossless) {
  std::string result;
  result.reserve(text.size());
  auto output = std::back_inserter(result);
  for (std::size_t index = 0; index < text.size(); ++index) {
    const char32_t unit = text[index];
    if (unit < 0x80) {
      result += static_cast<char>(unit);
      continue;
    }
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (high && index + 1 < text.size() && text[index + 1] >= 0xDC00 && text[index + 1] <= 0xDFFF) {
      const char32_t codePoint = 0x10000 + ((unit - 0xD800) << 10) + (text[index + 1] - 0xDC00);
      utf8::append(codePoint, output);
      ++index;
    } else if (high || low) {
      utf8::append(0xFFFD, output);
      lossless = false;
    } else {
      utf8::append(unit, output);
    }
  }
  return result;
}

std::string Utf8Of(const std::u16string& text) {
  bool lossless = true;
  return Utf16Encode(text, lossless);
}

std::u16string Utf8DecodeLossy(std::string_view text) {
  std::string valid;
  // Each invalid sequence becomes U+FFFD first, so the conversion below sees only valid UTF-8.
  utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
  std::u16string result;
  utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(result));
  return result;
}

std::string AsciiUpperCase(std::string text) {
  for (char& character : text)
    if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
  return text;
}
