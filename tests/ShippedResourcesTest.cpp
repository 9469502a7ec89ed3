// Every language's packed resources, embedded as a library embeds them, against what the packer
// makes of its sources; lc0404's also read back through the store and the readers. Nothing here
// pins the data itself, so that translators can edit it freely.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "locale_info/LocaleInfoClass.h"
#include "platform/Platform.h"
#include "program_info/ProgramInfoClass.h"
#include "program_info/ProgramInfoDataFormat.h"
#include "stream/ResourceStream.h"
#include "stream/StreamStringRead.h"
#include "stream/StreamValueRead.h"
#include "string_store/LocaleAxisSingleClass.h"
#include "tests/support/LctoolRun.h"
#include "tests/support/LocaleInfoFixture.h"
#include "tests/support/RefStringPrint.h"
#include "tools/sources/PoMaster.h"

namespace {

// Checks the embedded resources in two ways: each language's bytes against packed files, and the
// unsuffixed resources through the code that loads them. The packing test gets its files from a
// fresh lctool run, or from the build's own output where PO masters cannot be read. The later
// tests walk the string records raw and compare them with what the store returns, then check the
// record format, the locale description and the program information. Keys are compared in
// capitals, which is what this helper is for; it works on its own copy of the text.
std::u16string UpperCased(std::u16string text) {
  CodeUnitsUpperCase(text.data(), text.size());
  return text;
}

// Accepts exactly 12 characters, each a capital ASCII letter or a digit. The length check comes
// first, so an empty code fails although the loop finds nothing wrong with it.
bool CodeSound(const std::string& code) {
  bool sound = code.size() == 12;
  for (const char character : code)
    sound = sound && ((character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9'));
  return sound;
}

// One row of the table that the build passes in. Packed matters only where the test cannot pack
// the sources itself.
struct TShippedLanguage {
  const char* Code;
  const char* Sources;  // the folder that the build packed
  const char* Packed;   // where the build's packer wrote its resources
};

const TShippedLanguage ShippedLanguages[] = {LCLIB_SHIPPED_LANGUAGES};

// Widens the name one char at a time, which is right for ASCII names only. A missing resource
// gives an empty vector, so the caller must test for that before trusting an equal comparison.
std::vector<std::uint8_t> EmbeddedBytes(const std::string& name) {
  const auto bytes = ResourceBytesFind(std::u16string(name.begin(), name.end()));
  return bytes ? std::vector<std::uint8_t>(bytes->begin(), bytes->end()) : std::vector<std::uint8_t>();
}

// A translation's PO master, or the strings.tsv of the reference and the pseudo-locale.
std::filesystem::path StringsOf(const std::filesystem::path& sources) {
  return std::filesystem::exists(sources / "strings.po") ? sources / "strings.po" : sources / "strings.tsv";
}

TEST(ShippedResourcesTest, EveryLanguageEmbedsWhatThePackerMakesOfItsSources) {
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() /
      ("shipped-resources-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  const std::filesystem::path resources = LCLIB_RESOURCES_DIR;
  // A table with fewer than two rows would let the loop pass having compared little or nothing.
  ASSERT_GE(std::size(ShippedLanguages), 2u);
  for (const TShippedLanguage& language : ShippedLanguages) {
    SCOPED_TRACE(language.Code);
    const std::filesystem::path sources = language.Sources;
    // The folder that holds the files to compare with: the scratch folder, unless the branch below
    // points it at the build's own output.
    std::filesystem::path output = work / language.Code;
    // The Windows lctool reads no PO master: the Linux one packed it for this build, and the Linux
    // build's own run of this test repacks it; here the embedding is what is checked.
    if (!PoMasterAvailable() && std::filesystem::exists(sources / "strings.po")) {
      output = language.Packed;
    } else {
      std::vector<std::string> arguments = {"pack",
                                            "--program",
                                            (resources / "program.toml").string(),
                                            "--locale",
                                            (sources / "locale.toml").string(),
                                            "--strings",
                                            StringsOf(sources).string(),
                                            "--code",
                                            language.Code,
                                            "--output",
                                            output.string()};
      // The reference language is packed on its own; every other one is packed against the folder
      // of 0409.
      if (std::string(language.Code) != "0409") {
        arguments.push_back("--reference");
        arguments.push_back((resources / "0409").string());
      }
      const TRun run = LctoolRunCapture(arguments);
      ASSERT_EQ(run.Status, 0) << run.Err;
    }
    for (const std::string resource : {"LocaleAxisSingle", "LocaleAxisSingleIndex", "LocaleInfo", "ProgramInfo"}) {
      std::string name = resource + "_" + language.Code;
      // Embedded names are all capitals, so LocaleInfo for 0404 is looked up as LOCALEINFO_0404.
      // The .bin file below is still opened under the mixed-case name.
      for (char& character : name) character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
      const std::vector<std::uint8_t> embedded = EmbeddedBytes(name);
      EXPECT_FALSE(embedded.empty()) << name;
      // EXPECT_TRUE around a plain == makes a mismatch report the resource's name instead of a
      // listing of bytes.
      EXPECT_TRUE(embedded == FileBytes(output / (resource + ".bin"))) << name;
    }
  }
  // With an error code, remove_all reports trouble instead of throwing, so a failed cleanup does
  // not fail the test.
  std::error_code ignored;
  std::filesystem::remove_all(work, ignored);
}

// Every record of the resource, found by its identifier and by its text point in another case.
TEST(ShippedResourcesTest, StoreLoadsEveryRecordOfTheResource) {
  TLocaleAxisSingle store;
  ASSERT_TRUE(store.LoadFromResource(u"LocaleAxisSingle"));
  EXPECT_TRUE(store.LoadedFromStream());
  EXPECT_EQ(store.LoadedFromResourceName(), u"LocaleAxisSingle");
  // A second, raw pass over the same resource gives the expected values independently of the
  // store.
  TResourceStream stream(u"LocaleAxisSingle");
  int records = 0;
  while (stream.Remaining() > 0) {
    std::uint64_t recordSize = 0;
    std::uint64_t identifier = 0;
    TUnicodeString textPoint;
    TUnicodeString text;
    // Each read starts where the last one ended, and && keeps them in the stored order: size,
    // identifier, text point, text. StreamStringRead also returns true for a length it refuses,
    // leaving the string empty, so this line catches short numbers and failing streams, not bad
    // lengths.
    ASSERT_TRUE(StreamValueRead(stream, recordSize) == 8 && StreamValueRead(stream, identifier) == 8 &&
                StreamStringRead(stream, textPoint) && StreamStringRead(stream, text));
    ++records;
    TLocaleStringData data;
    ASSERT_TRUE(store.LocaleDataGetTry(static_cast<std::uint32_t>(identifier), data)) << identifier;
    EXPECT_EQ(data.Text, text) << identifier;
    // Lowers ASCII letters only, by adding 0x20: 'A' is 0x41 and becomes 0x61, 'a'. The record
    // test below admits no other letters in a text point.
    std::u16string lowerCase(textPoint.View());
    for (char16_t& unit : lowerCase)
      if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit + 0x20);
    ASSERT_TRUE(store.LocaleDataGetTry(lowerCase, data)) << identifier;
    // Getting the same identifier back also shows that no other record answers to this text point
    // in another letter case.
    EXPECT_EQ(data.ID, identifier);
  }
  // An empty resource would skip the loop and pass without this.
  EXPECT_GT(records, 0);
}

// Entry 331 is looked up from both sides: the identifier gives the text point in capitals, and the
// text point in small letters gives the identifier back.
TEST(ShippedResourcesTest, EntriesThatTheHostProtocolNames) {
  TLocaleAxisSingle store;
  ASSERT_TRUE(store.LoadFromResource(u"LocaleAxisSingle"));
  TLocaleStringData data;
  ASSERT_TRUE(store.LocaleDataGetTry(331, data));
  EXPECT_EQ(data.TextPoint, u"ABOUT - OK BUTTON");
  EXPECT_EQ(data.Text, u"\u78BA\u5B9A");
  ASSERT_TRUE(store.LocaleDataGetTry(u"about - ok button", data));
  EXPECT_EQ(data.ID, 331u);
  // Entry 429 has an empty text and is still found: an empty translation is a record like any
  // other, not a missing one.
  ASSERT_TRUE(store.LocaleDataGetTry(429, data));
  EXPECT_EQ(data.TextPoint, u"WIZARD - PAGE 4 - STRING ON TOP 2");
  EXPECT_EQ(data.Text, u"");
}

// The records as stored: well formed, in ascending key order, with the text points the format allows.
TEST(ShippedResourcesTest, StringRecordsAreInKeyOrderAndWellFormed) {
  TResourceStream stream(u"LocaleAxisSingle");
  // Starts empty, so the strict comparison below refuses an empty first key as well as a repeated
  // one.
  std::u16string previousKey;
  std::set<std::uint32_t> identifiers;
  while (stream.Remaining() > 0) {
    std::uint64_t recordSize = 0;
    std::uint64_t identifier = 0;
    ASSERT_EQ(StreamValueRead(stream, recordSize), 8);
    ASSERT_EQ(StreamValueRead(stream, identifier), 8);
    TUnicodeString textPoint;
    TUnicodeString text;
    ASSERT_TRUE(StreamStringRead(stream, textPoint) && StreamStringRead(stream, text));
    // The size leaves out its own 8 bytes. The 24 are the identifier and the two string lengths, 8
    // bytes each, and every UTF-16 unit adds 2: a text point of 10 units with a text of 2 gives 24
    // + 24 = 48.
    EXPECT_EQ(recordSize, 24 + 2 * (textPoint.size() + text.size()));
    // Identifiers are stored in 64 bits but looked up in 32, so the upper half must be zero or the
    // casts would merge different records.
    EXPECT_EQ(identifier >> 32, 0u);
    EXPECT_TRUE(identifiers.insert(static_cast<std::uint32_t>(identifier)).second) << identifier;
    for (const char16_t unit : textPoint) {
      const bool allowed = (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') ||
                           (unit >= u'0' && unit <= u'9') || unit == u' ' || unit == u'!' || unit == u'-' ||
                           unit == u'.';
      EXPECT_TRUE(allowed) << identifier;
    }
    // Order is by capitals, since text points may be stored in mixed case: as stored, 'a' (0x61)
    // sorts after 'B' (0x42), but as 'A' (0x41) it comes before.
    const std::u16string key = UpperCased(textPoint);
    EXPECT_LT(previousKey, key) << identifier;
    previousKey = key;
  }
  // Remaining can also go below zero, which would end the loop just as well; the last record must
  // stop exactly at the end.
  EXPECT_EQ(stream.Position(), stream.Size());
}

TEST(ShippedResourcesTest, LocaleDescriptionByteForByte) {
  const std::vector<std::uint8_t> expected = LocaleInfoShippedBytes();
  const auto stored = ResourceBytesFind(u"LocaleInfo");
  // Must stop the test here, because the next line dereferences the optional.
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(std::vector<std::uint8_t>(stored->begin(), stored->end()), expected);

  TLocaleInfo info;
  ASSERT_TRUE(info.LoadFromRes(u"LocaleInfo"));
  // 1028 is 0x0404, the language's code as a number.
  EXPECT_EQ(info.ID(), 1028u);
  EXPECT_EQ(info.TranslatedBy(), 0u);
  EXPECT_EQ(info.NameOnLocal(), u"\u50B3\u7D71\u4E2D\u6587");
}

// The three codes are checked for their form and the two program names for their length only; the
// other fields are compared with exact values.
TEST(ShippedResourcesTest, ProgramInformationFieldForField) {
  TProgramInfoData data;
  ProgramInfoDataLoadFromRes(u"ProgramInfo", data);
  EXPECT_EQ(data.ProgramInfoVersion, 2u);
  EXPECT_TRUE(CodeSound(data.QuorvaneProductCode)) << data.QuorvaneProductCode.View();
  EXPECT_TRUE(CodeSound(data.QuorvaneProgramCode)) << data.QuorvaneProgramCode.View();
  EXPECT_TRUE(CodeSound(data.QuorvaneBinaryCode)) << data.QuorvaneBinaryCode.View();
  const TProgramVersionData version{1, 1, 2, 1, 0, 4, 0, 4};
  EXPECT_EQ(data.ProgramVersion, version);
  EXPECT_EQ(data.ProgramStatus, u"beta");
  EXPECT_FALSE(data.IngerearingRelease);
  EXPECT_EQ(data.ProgramDate, u"08/28/2015");
  EXPECT_EQ(data.ManufactorName, u"Quorvane");
  EXPECT_EQ(data.ProgramName.size(), 10u);
  EXPECT_EQ(data.ProgramCodeName.size(), 9u);
  EXPECT_FALSE(data.UseCodeName);
  EXPECT_EQ(data.ProgramType, u"Language Library");
  EXPECT_TRUE(data.UseProgramType);
}

}  // namespace
