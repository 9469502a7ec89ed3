// How many columns a text takes on screen, by Unicode's East Asian Width: a Chinese character
// takes two, a Latin letter one, a combining mark none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class TWidthClass : std::uint8_t {
  Zero,       // combining marks, format characters such as U+200B, controls
  Narrow,     // one column
  Wide,       // two columns: East Asian Width W and F
  Ambiguous,  // East Asian Width A: two in Chinese, Japanese and Korean text, one elsewhere
};

// From the Unicode data of the build machine (generated).
TWidthClass CodePointWidthClass(char32_t codePoint);

// Whether a language counts the ambiguous characters as two columns: Chinese, Japanese and
// Korean do (the primary language of the Windows locale identifier).
bool LocaleAmbiguousWide(std::uint32_t localeIdentifier);

// The columns that a host shows of a string: its label before the first tab (the shortcut after it
// is drawn apart), without the "&" of an accelerator ("&&" is one "&", "%%" one "%", a placeholder
// as it is written); of several lines, the widest. An unpaired surrogate takes one column.
std::size_t TextDisplayWidth(const std::u16string& text, bool ambiguousWide);

// The lines of that label as a host draws them, in code points, for a measure in a font.
std::vector<std::u32string> TextDisplayLines(const std::u16string& text);
