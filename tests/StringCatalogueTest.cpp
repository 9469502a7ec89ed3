// The string catalogue for hosts: names that stay put, clashes that never depend on the order of
// the source, and texts that cannot break out of their comment or literal.
#include "tools/catalogue/StringCatalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StringCatalogueTest, NamesComeFromTheTextPointAlone) {
  const struct {
    const char16_t* textPoint;
    const char* name;
  } rows[] = {
      {u"About - OK button", "LclibString_About_OkButton"},
      {u"ABOUT - ok BUTTON", "LclibString_About_OkButton"},  // any letter case, the same name
      {u"Main window - File menu - Save as", "LclibString_MainWindow_FileMenu_SaveAs"},
      {u"Wizard - page 4 - String on top 2", "LclibString_Wizard_Page4_StringOnTop2"},
      {u"Options - Don't ask again!", "LclibString_Options_DonTAskAgain"},  // punctuation splits words
      {u"Dialog-Title", "LclibString_DialogTitle"},  // a hyphen without spaces splits words, not parts
  };
  for (const auto& row : rows) EXPECT_EQ(StringCatalogueName(row.textPoint), row.name) << row.name;
}

TEST(StringCatalogueTest, SharedNamesTakeTheirIdentifierWhateverTheOrder) {
  const std::vector<TLocaleStringData> strings = {
      {7, u"Edit - Undo!", u"Undo"}, {3, u"Edit - Undo.", u"Undo it"}, {9, u"Edit - Redo", u"Redo */ now"}};
  std::vector<TLocaleStringData> reversed(strings.rbegin(), strings.rend());
  for (const auto& source : {strings, reversed}) {
    const std::string c = StringCatalogueWrite(source, TCatalogueLanguage::C);
    EXPECT_NE(c.find("LclibString_Edit_Undo_7 "), std::string::npos) << c;
    EXPECT_NE(c.find("LclibString_Edit_Undo_3 "), std::string::npos) << c;
    EXPECT_NE(c.find("LclibString_Edit_Redo "), std::string::npos) << c;
    EXPECT_EQ(c.find("Redo */ now"), std::string::npos) << "a text ends the comment early";
    const std::string pascal = StringCatalogueWrite(source, TCatalogueLanguage::Pascal);
    EXPECT_NE(pascal.find("LclibString_Edit_Undo_7"), std::string::npos) << pascal;
  }
}

}  // namespace
