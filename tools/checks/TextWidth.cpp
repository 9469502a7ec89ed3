#include "tools/checks/TextWidth.h"

#include <algorithm>

bool LocaleAmbiguousWide(std::uint32_t localeIdentifier) {
  // The low ten bits hold the primary language, so 0x0404 and 0x0804 both give 0x04.
  const std::uint32_t primary = localeIdentifier & 0x3FF;
  return primary == 0x04 || primary == 0x11 || primary == 0x12;
}

namespace {

// The code points that a host draws of a string, line by line: `draw(codePoint)` for each and
// `lineEnd()` after each line.
template <typename TDraw, typename TLineEnd>
void TextDisplayVisit(const std::u16string& text, TDraw draw, TLineEnd lineEnd) {
  const std::size_t labelEnd = std::min(text.find(u'\t'), text.size());
  for (std::size_t index = 0; index < labelEnd; ++index) {
    char32_t codePoint = text[index];
    if (codePoint == u'&' && index + 1 < labelEnd) {
      // "&&" draws one ampersand; a single "&" only underlines the next character.
      if (text[index + 1] != u'&') continue;
      ++index;
    } else if (codePoint == u'%' && index + 1 < labelEnd && text[index + 1] == u'%') {
      ++index;  // "%%" writes one percent sign
    } else if (codePoint == u'\n' || codePoint == u'\r') {
      lineEnd();
      continue;
    } else if (codePoint >= 0xD800 && codePoint <= 0xDBFF && index + 1 < labelEnd && text[index + 1] >= 0xDC00 &&
               text[index + 1] <= 0xDFFF) {
      codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[index + 1] - 0xDC00);
      ++index;
    }
    draw(codePoint);
  }
  lineEnd();
}

}  // namespace

std::size_t TextDisplayWidth(const std::u16string& text, bool ambiguousWide) {
  std::size_t widest = 0;
  std::size_t line = 0;
  TextDisplayVisit(
      text,
      [&](char32_t codePoint) {
        // Printable ASCII, most of a program's text, takes one column.
        if (codePoint >= 0x20 && codePoint < 0x7F) {
          line += 1;
          return;
        }
        switch (CodePointWidthClass(codePoint)) {
          case TWidthClass::Zero:
            break;
          case TWidthClass::Narrow:
            line += 1;
            break;
          case TWidthClass::Wide:
            line += 2;
            break;
          case TWidthClass::Ambiguous:
            line += ambiguousWide ? 2 : 1;
            break;
        }
      },
      [&] {
        widest = std::max(widest, line);
        line = 0;
      });
  return widest;
}

std::vector<std::u32string> TextDisplayLines(const std::u16string& text) {
  std::vector<std::u32string> lines(1);
  TextDisplayVisit(
      text, [&](char32_t codePoint) { lines.back() += codePoint; }, [&] { lines.emplace_back(); });
  lines.pop_back();
  return lines;
}
