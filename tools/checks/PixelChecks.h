// The checks of a string that has a limit in pixels: the limit itself, and its width against its
// source's, both in the language's UI font.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/checks/TextChecks.h"

// A translation wider than this many times its source's pixels is warned. Beyond the columns'
// factor: a string with a limit in pixels is held by that limit; the warning is for a wording that
// outgrew its source many times over, which a dialog laid out for the source rarely survives.
inline constexpr double PixelFactorDefault = 2.0;

struct TPixelLimitText {
  const std::u16string& Source;
  const std::u16string& Text;
  const std::u16string& Wording;  // the text without a bracketed accelerator "(&X)"
  std::size_t Columns = 0;        // the text's columns, for a language without a font
  std::size_t MaxSize = 0;        // the limit in pixels
};

// Adds the findings of "max-size" (when `limitChecked`) and of "width" (when `widthChecked`).
// Without a font, the limit is taken as columns of half the font's size and the first call says
// so; false then, since the width was not measured in pixels.
bool PixelLimitCompare(const TPixelLimitText& string, const TTextCheckSettings& settings, bool limitChecked,
                       bool widthChecked, std::vector<TTextFinding>& findings);
