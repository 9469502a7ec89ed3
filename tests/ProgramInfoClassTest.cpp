// TProgramInfo: defaults, setting the identity once, the composed texts and the pointer view.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "program_info/ProgramInfoClass.h"
#include "program_info/ProgramInfoDataFormat.h"
#include "tests/support/ProgramInfoFixture.h"

namespace {

// Checks how an identity record becomes the texts a program shows about itself. A record goes in
// through DataSet, which accepts one per object, and comes back whole through Data, as pointers
// through DataPchar, and composed through Name, Version and Header. The words set through
// LanguageSet are mixed into those texts. Since a second DataSet is refused, the tests build a
// fresh object for each record. Most expectations start from the shipped record of the fixture and
// edit a few fields.
TProgramInfoData DefaultData() {
  TProgramInfoData data;
  data.ProgramInfoVersion = 2;
  // Twelve zeros, the full width of a code in the stored data.
  data.QuorvaneProductCode = data.QuorvaneProgramCode = data.QuorvaneBinaryCode = "000000000000";
  // Each value is followed by its minimum number of digits. Widths 1, 1 and 4 give "0.0.0000"; the
  // fourth part is 0 and is left out.
  data.ProgramVersion = {0, 1, 0, 1, 0, 4, 0, 4};
  data.ProgramDate = u"12/31/2003";
  return data;
}

TEST(ProgramInfoTest, NewObjectHoldsTheDefaults) {
  TProgramInfo info;
  EXPECT_EQ(info.Data(), DefaultData());
  // The single space joins an empty manufacturer name and an empty program name. A program type in
  // use would bring a second one.
  EXPECT_EQ(info.Name(), u" ");
  EXPECT_EQ(info.Version(), u"0.0.0000 ");
  EXPECT_EQ(info.Header(), u" ");
  const TLanguageStrings words = info.Language();
  EXPECT_EQ(words.CodeName, u"Code name");
  EXPECT_EQ(words.Version, u"version");
  EXPECT_EQ(words.VersuionOf, u"of");
}

TEST(ProgramInfoTest, IdentityIsSetOnceAndKeepsItsOwnLayoutVersion) {
  TProgramInfo info;
  TProgramInfoData first = ProgramInfoShipped();
  // A value that differs from 2, to show that DataSet does not take the layout version from its
  // argument.
  first.ProgramInfoVersion = 7;
  EXPECT_TRUE(info.DataSet(first));
  EXPECT_EQ(info.Data(), ProgramInfoShipped()) << "layout version stays 2, the rest is taken as given";

  TProgramInfoData second = ProgramInfoShipped();
  second.ProgramName = u"Other";
  // The refused call must change nothing, so the program name is still the first one afterwards.
  EXPECT_FALSE(info.DataSet(second));
  EXPECT_EQ(info.Data(), ProgramInfoShipped());
}

// As the library starts: the resource read into an all-zero record, then handed to DataSet.
TEST(ProgramInfoTest, ShippedResourceGivesTheShippedTexts) {
  TProgramInfoData data{};
  ProgramInfoDataLoadFromRes(u"ProgramInfoFixture", data);
  TProgramInfo info;
  ASSERT_TRUE(info.DataSet(data));
  EXPECT_EQ(info.Data(), ProgramInfoShipped());
  EXPECT_EQ(info.Version(), u"1.2.0000 beta");
  EXPECT_EQ(info.Name(), u"Quorvane Vellumtide Language Library");
  // Name and header are equal because the shipped record is no engineering release; only that flag
  // adds version and date.
  EXPECT_EQ(info.Header(), info.Name());
}

// The defaults are not merged into an empty record: the codes become empty instead of twelve
// zeros. Only the layout version is filled in, and the object still counts the call as its one
// accepted DataSet.
TEST(ProgramInfoTest, EmptyRecordIsTakenAsItIs) {
  TProgramInfo info;
  ASSERT_TRUE(info.DataSet(TProgramInfoData{}));
  TProgramInfoData expected{};
  expected.ProgramInfoVersion = 2;
  EXPECT_EQ(info.Data(), expected);
}

using TDataEdit = void (*)(TProgramInfoData&);

// The three texts are checked together in every row, so an edit meant for one of them also proves
// that the others stay as they were.
struct TComposedCase {
  const char* reason;
  TDataEdit edit;  // applied to the shipped data before DataSet
  std::u16string name;
  std::u16string version;
  std::u16string header;
};

class ProgramInfoTextTest : public testing::TestWithParam<TComposedCase> {};

TEST_P(ProgramInfoTextTest, ComposesNameVersionAndHeader) {
  const TComposedCase& row = GetParam();
  TProgramInfoData data = ProgramInfoShipped();
  // A null edit stands for the shipped record unchanged.
  if (row.edit) row.edit(data);
  TProgramInfo info;
  ASSERT_TRUE(info.DataSet(data));
  EXPECT_EQ(info.Name(), row.name) << row.reason;
  EXPECT_EQ(info.Version(), row.version) << row.reason;
  EXPECT_EQ(info.Header(), row.header) << row.reason;
}

// Manufacturer name, program name and program type, joined by single spaces.
const std::u16string ShippedName = u"Quorvane Vellumtide Language Library";

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramInfoTextTest,
    testing::Values(
        TComposedCase{"shipped data: fourth part 0 is left out whatever its width", nullptr, ShippedName,
                      u"1.2.0000 beta", ShippedName},
        TComposedCase{"fourth part 5 with width 4", [](TProgramInfoData& d) { d.ProgramVersion.Fourth = 5; },
                      ShippedName, u"1.2.0000.0005 beta", ShippedName},
        TComposedCase{"one digit short of its width gets one zero",
                      [](TProgramInfoData& d) {
                        // The value 7 has one digit and the width is 2, so one zero goes in front:
                        // "07".
                        d.ProgramVersion.Second = 7;
                        d.ProgramVersion.SecondLength = 2;
                      },
                      ShippedName, u"1.07.0000 beta", ShippedName},
        TComposedCase{"a part longer than its width is not cut",
                      [](TProgramInfoData& d) {
                        // Five digits against a width of 4: the width is a minimum, so all five
                        // are written.
                        d.ProgramVersion.Main = 12345;
                        d.ProgramVersion.MainLengtn = 4;
                      },
                      ShippedName, u"12345.2.0000 beta", ShippedName},
        TComposedCase{"widths 0 and 1 add no zeros; the largest value is written whole",
                      [](TProgramInfoData& d) {
                        d.ProgramVersion.Second = 0;
                        d.ProgramVersion.SecondLength = 0;
                        // The largest 32-bit value has 10 digits, so width 12 puts two zeros in
                        // front. The second part, 0 with width 0, is still written as "0".
                        d.ProgramVersion.Third = 4294967295u;
                        d.ProgramVersion.Thirdlength = 12;
                      },
                      ShippedName, u"1.0.004294967295 beta", ShippedName},
        TComposedCase{"empty status: the version text ends with a space",
                      [](TProgramInfoData& d) { d.ProgramStatus = u""; }, ShippedName, u"1.2.0000 ", ShippedName},
        TComposedCase{"code name instead of program name", [](TProgramInfoData& d) { d.UseCodeName = true; },
                      u"Quorvane Code name Orchardly Language Library", u"1.2.0000 beta",
                      u"Quorvane Code name Orchardly Language Library"},
        TComposedCase{"no program type", [](TProgramInfoData& d) { d.UseProgramType = false; }, u"Quorvane Vellumtide",
                      u"1.2.0000 beta", u"Quorvane Vellumtide"},
        TComposedCase{"empty parts still bring their spaces",
                      [](TProgramInfoData& d) { d.ManufactorName = d.ProgramName = d.ProgramType = u""; }, u"  ",
                      u"1.2.0000 beta", u"  "},
        TComposedCase{"engineering release: the title adds version and date",
                      [](TProgramInfoData& d) { d.IngerearingRelease = true; }, ShippedName, u"1.2.0000 beta",
                      ShippedName + u", version 1.2.0000 beta of 08/28/2015"},
        TComposedCase{"engineering release with an empty status: two spaces before the date word",
                      [](TProgramInfoData& d) {
                        // With an empty status the version text already ends with a space, and the
                        // header adds its own before the date word, which makes two.
                        d.IngerearingRelease = true;
                        d.ProgramStatus = u"";
                      },
                      ShippedName, u"1.2.0000 ", ShippedName + u", version 1.2.0000  of 08/28/2015"}));

TEST(ProgramInfoTest, WordsSetThroughLanguageComposeTheTexts) {
  TProgramInfoData data = ProgramInfoShipped();
  data.UseCodeName = true;
  data.IngerearingRelease = true;
  TProgramInfo info;
  ASSERT_TRUE(info.DataSet(data));
  // Set after DataSet, and the texts below still use the new words, so the order of the two calls
  // does not freeze the wording.
  info.LanguageSet({u"Deckname", u"Version", u"vom"});
  const TLanguageStrings words = info.Language();
  EXPECT_EQ(words.CodeName, u"Deckname");
  EXPECT_EQ(words.Version, u"Version");
  EXPECT_EQ(words.VersuionOf, u"vom");
  EXPECT_EQ(info.Name(), u"Quorvane Deckname Orchardly Language Library");
  // All three words appear here: the code name word comes in with the name, the version word
  // stands before the number and the last one before the date.
  EXPECT_EQ(info.Header(), u"Quorvane Deckname Orchardly Language Library, Version 1.2.0000 beta vom 08/28/2015");
}

TEST(ProgramInfoTest, DataPcharPointsAtTheIdentity) {
  TProgramInfoData data = ProgramInfoShipped();
  // Emptied to check that an empty text gives a valid pointer to a terminator and not null.
  data.ProgramType = u"";
  TProgramInfo info;
  ASSERT_TRUE(info.DataSet(data));
  // The view holds pointers, so info stays alive and unchanged while they are read.
  const TProgramInfoDataPChar view = info.DataPchar();
  EXPECT_EQ(view.ProgramInfoVersion, 2u);
  EXPECT_STREQ(view.QuorvaneProductCode, "VLMT2015PRD1");
  EXPECT_STREQ(view.QuorvaneProgramCode, "VLMT2015PGM1");
  EXPECT_STREQ(view.QuorvaneBinaryCode, "VLMT2015BIN1");
  EXPECT_EQ(view.ProgramVersion, data.ProgramVersion);
  // Wrapped in a string because EXPECT_EQ on two pointers compares addresses, and EXPECT_STREQ
  // does not take char16_t text.
  EXPECT_EQ(std::u16string(view.ProgramStatus), u"beta");
  EXPECT_EQ(std::u16string(view.ProgramDate), u"08/28/2015");
  EXPECT_EQ(std::u16string(view.ManufactorName), u"Quorvane");
  EXPECT_EQ(std::u16string(view.ProgramName), u"Vellumtide");
  EXPECT_EQ(std::u16string(view.ProgramCodeName), u"Orchardly");
  // ASSERT, since the next check reads through the pointer.
  ASSERT_NE(view.ProgramType, nullptr) << "an empty text is an empty zero-terminated text";
  EXPECT_EQ(view.ProgramType[0], u'\0');
  EXPECT_FALSE(view.IngerearingRelease);
  EXPECT_FALSE(view.UseCodeName);
  EXPECT_TRUE(view.UseProgramType);
}

}  // namespace
