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
      {7, u"Edit - Undo!", u"Undo"}, {3, u"Edit - Undo.", u"Undo it"}, {9, u"Edit - Redo", u"Redo"}};
  std::vector<TLocaleStringData> reversed(strings.rbegin(), strings.rend());
  for (const auto& source : {strings, reversed}) {
    const std::string c = StringCatalogueWrite(source, TCatalogueLanguage::C);
    const std::string pascal = StringCatalogueWrite(source, TCatalogueLanguage::Pascal);
    for (const char* name : {"LclibString_Edit_Undo_7", "LclibString_Edit_Undo_3", "LclibString_Edit_Redo"}) {
      EXPECT_NE(c.find("#define " + std::string(name) + " ("), std::string::npos) << name << "\n" << c;
      EXPECT_NE(pascal.find("  " + std::string(name) + " = TLclibString("), std::string::npos) << name << "\n"
                                                                                               << pascal;
    }
  }
}

// A name stands for its own entry of the table, in the reference's order.
TEST(StringCatalogueTest, NamesIndexTheirEntries) {
  const std::vector<TLocaleStringData> strings = {{331, u"About - OK button", u"OK"}, {90, u"File - Save", u"Save"}};
  const std::string c = StringCatalogueWrite(strings, TCatalogueLanguage::C);
  EXPECT_NE(c.find("    {90u, \"File - Save\", \"Save\"},\n};"), std::string::npos) << c;
  EXPECT_NE(c.find("#define LclibString_File_Save (LclibStrings[1])"), std::string::npos) << c;
  const std::string pascal = StringCatalogueWrite(strings, TCatalogueLanguage::Pascal);
  EXPECT_NE(pascal.find("    (ID: 90; TextPoint: 'File - Save'; English: 'Save'));"), std::string::npos) << pascal;
  EXPECT_NE(pascal.find("  LclibString_File_Save = TLclibString(1);"), std::string::npos) << pascal;
}

}  // namespace
