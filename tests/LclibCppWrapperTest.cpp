// The kit's C++ wrapper, include/lclib.hpp, against the built libraries: opening and its failures,
// every query, the identifier-over-text-point rule, the move-only handle, the English of the
// catalogue on a miss, and the text helpers over the shipped strings.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "lclib.hpp"
#include "lclib_strings.h"

namespace {

TEST(LclibCppWrapperTest, OpensAndAnswersEveryQuery) {
  const lclib::Library library = lclib::Library::Open(LCLIB_LIBRARY_PATH);
  ASSERT_TRUE(library) << library.ErrorText();
  EXPECT_EQ(library.Error(), lclib::OpenError::None);
  const auto names = library.Locale();
  ASSERT_TRUE(names);
  EXPECT_EQ(names->ID, 1028u);
  EXPECT_EQ(names->NameOnEnglish, u"Traditional Chinese");
  EXPECT_EQ(names->NameOnLocal, u"傳統中文");
  EXPECT_EQ(names->MicrosoftName, u"Chinese - Taiwan");
  EXPECT_EQ(library.TranslatedBy(), 2u);
  const auto program = library.Program();
  ASSERT_TRUE(program);
  EXPECT_EQ(program->ProductCode, "VLMT2015PRD1");
  EXPECT_EQ(program->Date, "08/28/2015");
  EXPECT_EQ(program->Status, u"beta");
  EXPECT_EQ(program->Type, u"Language Library");
  EXPECT_FALSE(program->EngineeringRelease);
  EXPECT_EQ(program->VersionMain, 1u);
  EXPECT_EQ(program->VersionSecond, 2u);
}

TEST(LclibCppWrapperTest, StringsByIdentifierAndTextPoint) {
  const lclib::Library library = lclib::Library::Open(LCLIB_LIBRARY_PATH);
  ASSERT_TRUE(library) << library.ErrorText();
  EXPECT_EQ(library.TextById(331), u"確定");
  EXPECT_EQ(library.TextByTextPoint("about - ok BUTTON"), u"確定");
  EXPECT_EQ(library.TextByTextPoint(u"About - OK button"), u"確定");
  EXPECT_EQ(library.TextByTextPoint("Main window - File menu - Save as"), u"另存新檔(&A)...\tF12");
  // An empty text is an answer, not a miss.
  const auto empty = library.TextById(429);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  EXPECT_FALSE(library.TextById(661));
  EXPECT_FALSE(library.TextByTextPoint("No such text point"));
  EXPECT_FALSE(library.TextByTextPoint(""));
  // An identifier wins over a text point: it alone is looked up.
  EXPECT_EQ(library.Text(331, u"No such text point"), u"確定");
  EXPECT_FALSE(library.Text(661, u"About - OK button"));
#ifdef LCLIB_TEST_WIDE_TEXTS
  EXPECT_EQ(library.WideTextById(331), L"確定");
  EXPECT_EQ(library.WideTextByTextPoint(L"About - OK button"), L"確定");
#endif
}

TEST(LclibCppWrapperTest, SaysWhyALibraryDoesNotOpen) {
  const lclib::Library missing = lclib::Library::Open("no-such-library-lc9999");
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.Error(), lclib::OpenError::NotLoaded);
  EXPECT_FALSE(missing.ErrorText().empty());
  EXPECT_FALSE(missing.TextById(331));
  EXPECT_FALSE(missing.Locale());
  EXPECT_FALSE(missing.Program());
  EXPECT_FALSE(missing.TranslatedBy());
  // Version 3 is another protocol; version 2 without the other exports is not a locale library.
  EXPECT_EQ(lclib::Library::Open(LCLIB_VERSION3_PATH).Error(), lclib::OpenError::OtherProtocol);
  EXPECT_EQ(lclib::Library::Open(LCLIB_VERSION2_PATH).Error(), lclib::OpenError::ExportMissing);
  EXPECT_EQ(lclib::Library().Error(), lclib::OpenError::NotOpened);
}

// A second open of the file in the process is the same library, counted: it outlives the first
// close, and the last close uninitialises it. One that another loader initialised is only shared.
TEST(LclibCppWrapperTest, OneLibraryPerProcessAndFileShared) {
  lclib::Library first = lclib::Library::Open(LCLIB_LIBRARY_PATH);
  ASSERT_TRUE(first);
  lclib::Library second = lclib::Library::Open(LCLIB_LIBRARY_PATH);
  ASSERT_TRUE(second) << second.ErrorText();
  first.Close();
  EXPECT_FALSE(first.TextById(331));
  EXPECT_EQ(second.TextById(331), u"確定");
  const lclib::Library again = lclib::Library::Open(LCLIB_LIBRARY_PATH);
  EXPECT_EQ(again.TextById(331), u"確定");
  second.Close();
  EXPECT_EQ(again.TextById(331), u"確定");
}

TEST(LclibCppWrapperTest, ALibraryInitialisedElsewhereIsSharedAndLeftInitialised) {
  TLclibFunctions own;
  ASSERT_EQ(LclibLoad(LCLIB_LIBRARY_PATH, &own), LclibLoadDone);
  ASSERT_EQ(own.Initialize(), 1);
  {
    const lclib::Library shared = lclib::Library::Open(LCLIB_LIBRARY_PATH);
    ASSERT_TRUE(shared) << shared.ErrorText();
    EXPECT_EQ(shared.TextById(331), u"確定");
  }
  // Still initialised for its owner, who gives it back.
  EXPECT_EQ(own.Initialize(), 0);
  EXPECT_EQ(own.UnInitialize(), 1);
  LclibUnload(&own);
}

// C++20's UTF-8 texts open a library and name a text point; a null path or text point is refused.
TEST(LclibCppWrapperTest, TakesUtf8TextsOfCpp20AndRefusesNull) {
  const lclib::Library library = lclib::Library::Open(u8"" LCLIB_LIBRARY_PATH);
  ASSERT_TRUE(library) << library.ErrorText();
  EXPECT_EQ(library.TextByTextPoint(u8"About - OK button"), u"確定");
  EXPECT_EQ(lclib::Utf16(u8"確定"), u"確定");
  EXPECT_FALSE(library.TextByTextPoint(static_cast<const char*>(nullptr)));
  const lclib::Library none = lclib::Library::Open(static_cast<const char*>(nullptr));
  EXPECT_EQ(none.Error(), lclib::OpenError::NotLoaded);
  EXPECT_EQ(none.ErrorText(), "no file name");
}

TEST(LclibCppWrapperTest, MovesOwnership) {
  lclib::Library first = lclib::Library::Open(LCLIB_LIBRARY_PATH);
  ASSERT_TRUE(first);
  lclib::Library second = std::move(first);
  EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): the moved-from state is part of the contract
  EXPECT_EQ(first.Error(), lclib::OpenError::NotOpened);
  EXPECT_FALSE(first.TextById(331));
  EXPECT_EQ(second.TextById(331), u"確定");
  lclib::Library third;
  third = std::move(second);
  EXPECT_EQ(third.TextById(331), u"確定");
  third = lclib::Library();
  EXPECT_FALSE(third);
  // Closed for good: the library initialises again for the next owner.
  EXPECT_TRUE(lclib::Library::Open(LCLIB_LIBRARY_PATH));
}

TEST(LclibCppWrapperTest, ConvertsUtf8AndUtf16) {
  EXPECT_EQ(lclib::Utf8(u"確定 \U0001F600"), "確定 \U0001F600");
  EXPECT_EQ(lclib::Utf16("確定 \U0001F600"), u"確定 \U0001F600");
  EXPECT_EQ(lclib::Utf16("a\xFF"
                         "b"),
            u"a\uFFFDb");
  EXPECT_EQ(lclib::Utf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

TEST(LclibCppWrapperTest, EnglishOnlyOnAMiss) {
  const lclib::Library library = lclib::Library::Open(LCLIB_LIBRARY_PATH);
  ASSERT_TRUE(library) << library.ErrorText();
  const TLclibStringName missing = {4000000000u, "No such - string", "Fallback \xC2\xA9"};
  EXPECT_EQ(library.TextOrEnglish(missing), u"Fallback ©");
  // Every string the library has comes from the library, the empty ones too; any other is English.
  for (std::size_t index = 0; index < LclibStringCount; ++index) {
    const TLclibStringName& name = LclibStrings[index];
    const std::optional<std::u16string> text = library.TextById(name.ID);
    EXPECT_EQ(library.TextOrEnglish(name), text ? *text : lclib::Utf16(name.English)) << name.ID;
  }
  EXPECT_EQ(library.TextOrEnglish(LclibString_About_OkButton), u"確定");
  // A library that is not open: everything in English.
  EXPECT_EQ(lclib::Library().TextOrEnglish(LclibString_About_OkButton), u"OK");
  EXPECT_EQ(lclib::Format(u"%2 of %1", {u"a", u"b"}), u"b of a");
#ifdef LCLIB_TEST_WIDE_TEXTS
  EXPECT_EQ(library.WideTextOrEnglish(missing), L"Fallback ©");
#endif
}

// The table of fixtures/TextHelperCases.txt, which the Pascal unit's test reads too.
TEST(LclibCppWrapperTest, TextHelpersOnTheShippedStrings) {
  const lclib::Library chinese = lclib::Library::Open(LCLIB_LIBRARY_PATH);
  const lclib::Library english = lclib::Library::Open(LCLIB_ENGLISH_PATH);
  ASSERT_TRUE(chinese && english) << chinese.ErrorText() << english.ErrorText();
  std::ifstream cases(LCLIB_TEXT_CASES);
  ASSERT_TRUE(cases) << LCLIB_TEXT_CASES;
  const auto unescape = [](std::string text) {
    for (std::size_t at = text.find("\\t"); at != std::string::npos; at = text.find("\\t", at))
      text.replace(at, 2, "\t");
    return lclib::Utf16(text);
  };
  std::string line;
  int lineNumber = 0, checked = 0;
  while (std::getline(cases, line)) {
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;
    const std::size_t first = line.find(" | "), second = line.find(" | ", first + 3);
    ASSERT_NE(second, std::string::npos) << "line " << lineNumber;
    const std::string source = line.substr(0, first), action = line.substr(first + 3, second - first - 3);
    const std::string expected = line.substr(second + 3);
    if (source.rfind("lookup ", 0) == 0) {
      const lclib::Library& library = source == "lookup 0404" ? chinese : english;
      const std::optional<std::u16string> found = library.TextByTextPoint(action);
      const std::string actual = !found ? "(none)" : found->empty() ? "(empty)" : lclib::Utf8(*found);
      EXPECT_EQ(actual, lclib::Utf8(unescape(expected))) << "line " << lineNumber << ": " << line;
      ++checked;
      continue;
    }
    std::u16string text;
    if (source.rfind("text ", 0) == 0) {
      text = unescape(source.substr(5));
    } else {
      const lclib::Library& library = source.rfind("0404 ", 0) == 0 ? chinese : english;
      const std::optional<std::u16string> shipped =
          library.TextById(static_cast<std::uint32_t>(std::stoul(source.substr(5))));
      ASSERT_TRUE(shipped) << "line " << lineNumber;
      text = *shipped;
    }
    std::u16string actual;
    if (action == "strip") {
      actual = lclib::AcceleratorStrip(text);
    } else {
      std::istringstream words(action.substr(6));
      std::vector<std::u16string> arguments;
      for (std::string word; words >> word;) arguments.push_back(lclib::Utf16(word));
      const std::vector<std::u16string_view> views(arguments.begin(), arguments.end());
      actual = lclib::Format(text, views.data(), views.size());
    }
    EXPECT_EQ(lclib::Utf8(actual), lclib::Utf8(unescape(line.substr(second + 3))))
        << "line " << lineNumber << ": " << line;
    ++checked;
  }
  EXPECT_GT(checked, 0);
  // No accelerator mark survives in any shipped string of either library.
  for (std::size_t index = 0; index < LclibStringCount; ++index) {
    for (const lclib::Library* library : {&chinese, &english}) {
      const std::u16string stripped = lclib::AcceleratorStrip(library->TextOrEnglish(LclibStrings[index]));
      EXPECT_EQ(stripped.find(u'&'), std::u16string::npos) << LclibStrings[index].ID << ": " << lclib::Utf8(stripped);
    }
  }
}

}  // namespace
