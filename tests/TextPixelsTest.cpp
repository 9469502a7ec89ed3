// A text's pixels as HarfBuzz shapes it, against the advances that FreeType reads from the font.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tools/checks/TextPixels.h"

namespace {

// The advances of a text's characters in the face of that family, at that size, in pixels unrounded.
double AdvancesSum(const TUiFont& font, const std::u32string& text) {
  FT_Library library = nullptr;
  EXPECT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face = nullptr;
  for (FT_Long index = 0; face == nullptr || font.Family != face->family_name; ++index) {
    if (face != nullptr) FT_Done_Face(face);
    face = nullptr;
    if (FT_New_Face(library, font.File.c_str(), index, &face) != 0) {
      ADD_FAILURE() << "no face " << font.Family;
      FT_Done_FreeType(library);
      return 0;
    }
  }
  FT_Set_Pixel_Sizes(face, 0, font.Size);
  double sum = 0;
  for (const char32_t character : text) {
    FT_Fixed advance = 0;
    const FT_UInt glyph = FT_Get_Char_Index(face, character);
    EXPECT_NE(glyph, 0u) << "the font has U+" << std::hex << static_cast<unsigned>(character);
    FT_Get_Advance(face, glyph, FT_LOAD_NO_HINTING, &advance);
    sum += static_cast<double>(advance) / 65536;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return sum;
}

TEST(TextPixelsTest, TextsMeasureAsTheirAdvancesInTheFont) {
  const std::optional<TUiFont> font = UiFontDefault(0x0404);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->Family, "Noto Sans CJK TC");
  std::string fault;
  const auto pixels = TextPixelsOpen(*font, fault);
  ASSERT_TRUE(pixels) << fault;
  const struct {
    std::u16string text;
    std::u32string drawn;  // the widest line as drawn
  } rows[] = {
      {u"\u958B\u555F\u820A\u6A94", U"\u958B\u555F\u820A\u6A94"},  // one em each: 48 pixels
      {u"Help", U"Help"},
      {u"&Open file\nHelp\tCtrl+H", U"Open file"},  // no accelerator mark, no shortcut, the wider line
  };
  for (const auto& row : rows)
    EXPECT_EQ(pixels->Width(row.text), static_cast<std::size_t>(std::lround(AdvancesSum(*font, row.drawn))))
        << std::string(row.text.begin(), row.text.end());
  EXPECT_EQ(pixels->Width(u"\u958B\u555F\u820A\u6A94"), 48u);
  EXPECT_EQ(pixels->Width(u""), 0u);
}

TEST(TextPixelsTest, AMissingFontOrFaceIsSaid) {
  std::string fault;
  EXPECT_FALSE(TextPixelsOpen({"/nonexistent/font.ttf", "", 12}, fault));
  EXPECT_EQ(fault, "the UI font /nonexistent/font.ttf is missing");
  TUiFont font = *UiFontDefault(0x0404);
  font.Family = "Noto Sans Klingon";
  EXPECT_FALSE(TextPixelsOpen(font, fault));
  EXPECT_NE(fault.find("has no face \"Noto Sans Klingon\""), std::string::npos) << fault;
}

TEST(TextPixelsTest, LocaleKeysChooseTheFont) {
  EXPECT_FALSE(UiFontChosen(0x0407, {})) << "no default beyond Chinese, Japanese and Korean";
  const auto named = UiFontChosen(0x0407, {"/fonts/ui.ttf", "", 15});
  ASSERT_TRUE(named);
  EXPECT_EQ(named->File, "/fonts/ui.ttf");
  EXPECT_EQ(named->Size, 15u);
  const auto face = UiFontChosen(0x0404, {"", "Noto Sans CJK HK", std::nullopt});
  ASSERT_TRUE(face);
  EXPECT_EQ(face->Family, "Noto Sans CJK HK") << "a face of the default's collection";
  EXPECT_EQ(face->Size, UiFontSizeDefault);
}

}  // namespace
