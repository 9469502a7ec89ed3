// The likely encoding of a translation file that is not UTF-8, found with the C library's iconv.
#include "tools/sources/TextEncodingGuess.h"

#include <iconv.h>
#include <utf8cpp/utf8.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "tools/common/Utf8Text.h"

namespace {

// The code points of `bytes` read in `encoding`; no value when they are not wholly of it.
std::optional<std::u32string> TextDecode(std::string_view bytes, const char* encoding) {
  const iconv_t converter = iconv_open("UTF-32LE", encoding);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::vector<char> output(bytes.size() * 4 + 16);
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* out = output.data();
  std::size_t outLeft = output.size();
  const std::size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
  iconv_close(converter);
  if (converted == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
  std::u32string text;
  for (const char* at = output.data(); at + 4 <= out; at += 4) {
    const auto byte = [at](int index) { return static_cast<std::uint32_t>(static_cast<unsigned char>(at[index])); };
    text.push_back(static_cast<char32_t>(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24));
  }
  return text;
}

}  // namespace

std::optional<TTextEncoding> TextEncodingGuess(std::string_view bytes) {
  if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF')))
    return TTextEncoding{"UTF-16", "UTF-16"};
  // ASCII text in UTF-16 has a zero byte beside nearly every character.
  std::size_t zeroEven = 0, zeroOdd = 0;
  for (std::size_t index = 0; index < bytes.size(); ++index)
    if (bytes[index] == '\0') ++(index % 2 == 0 ? zeroEven : zeroOdd);
  if (zeroOdd * 4 >= bytes.size() && zeroOdd > zeroEven) return TTextEncoding{"UTF-16LE", "UTF-16LE"};
  if (zeroEven * 4 >= bytes.size()) return TTextEncoding{"UTF-16BE", "UTF-16BE"};

  // Japanese text is mostly kana, which no Chinese text holds.
  if (const auto japanese = TextDecode(bytes, "SHIFT_JIS")) {
    std::size_t wide = 0, kana = 0;
    for (const char32_t character : *japanese) {
      if (character < 0x80) continue;
      ++wide;
      if (character >= 0x3040 && character <= 0x30FF) ++kana;
    }
    if (wide != 0 && kana * 5 >= wide) return TTextEncoding{"Shift-JIS", "SHIFT_JIS"};
  }
  const bool big5 = TextDecode(bytes, "BIG5").has_value();
  const bool gbk = TextDecode(bytes, "GBK").has_value();
  // A trail byte below 0x7F is common in Big5 and never in GBK's GB2312 part, where both bytes are
  // above 0xA0.
  bool lowTrail = false;
  for (std::size_t index = 0; index + 1 < bytes.size(); ++index) {
    if (static_cast<unsigned char>(bytes[index]) < 0x81) continue;
    const auto trail = static_cast<unsigned char>(bytes[index + 1]);
    lowTrail = lowTrail || (trail >= 0x40 && trail <= 0x7E);
    ++index;
  }
  if (big5 && (!gbk || lowTrail)) return TTextEncoding{"Big5", "BIG5"};
  if (gbk) return TTextEncoding{"GBK", "GBK"};
  if (TextDecode(bytes, "SHIFT_JIS")) return TTextEncoding{"Shift-JIS", "SHIFT_JIS"};
  return std::nullopt;
}

bool TextUtf8Check(const std::string& text, const std::string& path, TDiagnostics& diagnostics) {
  const std::size_t invalidAt = Utf8InvalidFind(text);
  // UTF-16 of ASCII text is valid UTF-8, but for its zero bytes, which no text file holds.
  const std::size_t zero = text.find('\0');
  if (invalidAt == std::string::npos && zero == std::string::npos) return true;
  auto invalid = invalidAt == std::string::npos ? text.end() : text.begin() + static_cast<std::ptrdiff_t>(invalidAt);
  std::size_t firstLine = 1;
  std::string where = "it holds zero bytes";
  if (zero == std::string::npos) {
    firstLine = static_cast<std::size_t>(std::count(text.begin(), invalid, '\n')) + 1;
    // Each line counts once, however many of its bytes are not UTF-8.
    std::size_t lines = 0;
    while (invalid != text.end()) {
      ++lines;
      const auto lineEnd = std::find(invalid, text.end(), '\n');
      invalid = lineEnd == text.end() ? lineEnd : utf8::find_invalid(lineEnd, text.end());
    }
    where = lines == 1 ? "1 line holds bytes that are not UTF-8"
                       : std::to_string(lines) + " lines hold bytes that are not UTF-8, the first here";
  }
  const std::optional<TTextEncoding> encoding = TextEncodingGuess(text);
  if (!encoding) {
    diagnostics.push_back({path, firstLine,
                           "the file is not UTF-8, whatever its header says (" + where +
                               "), and it reads as none of Big5, GBK, Shift-JIS or UTF-16",
                           "UTF-8 text: fix these lines, or convert the file from its encoding with iconv"});
    return false;
  }
  diagnostics.push_back({path, firstLine,
                         "the file is not UTF-8, whatever its header says (" + where + "): it looks like " +
                             encoding->Name + "; convert it with: iconv -f " + encoding->IconvName + " -t UTF-8 " +
                             path + " -o " + path + ".utf8 && mv " + path + ".utf8 " + path,
                         "UTF-8 text"});
  return false;
}
