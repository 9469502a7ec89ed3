// The packed lc0404 resources, embedded as the library embeds them, against the figures of its data.
#include <gtest/gtest.h>

#include <cstdint>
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
#include "tests/support/LocaleInfoFixture.h"
#include "tests/support/RefStringPrint.h"

namespace {

std::u16string UpperCased(std::u16string text) {
  CodeUnitsUpperCase(text.data(), text.size());
  return text;
}

bool CodeSound(const std::string& code) {
  bool sound = code.size() == 12;
  for (const char character : code)
    sound = sound && ((character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9'));
  return sound;
}

TEST(ShippedResourcesTest, SizesOfTheThreeResources) {
  const std::vector<std::pair<std::u16string, std::size_t>> sizes = {
      {u"LocaleAxisSingle", 63654}, {u"LocaleInfo", 110}, {u"ProgramInfo", 225}};
  for (const auto& [name, size] : sizes) {
    const auto bytes = ResourceBytesFind(name);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->size(), size);
  }
}

TEST(ShippedResourcesTest, StoreLoadsAllEntriesFromTheResource) {
  TLocaleAxisSingle store;
  ASSERT_TRUE(store.LoadFromResource(u"LocaleAxisSingle"));
  EXPECT_TRUE(store.LoadedFromStream());
  EXPECT_EQ(store.LoadedFromResourceName(), u"LocaleAxisSingle");
  int entries = 0;
  int emptyTexts = 0;
  TLocaleStringData data;
  for (std::uint32_t identifier = 1; identifier <= 660; ++identifier) {
    if (!store.LocaleDataGetTry(identifier, data)) continue;
    ++entries;
    emptyTexts += data.Text.empty() ? 1 : 0;
    EXPECT_LE(data.Text.size(), 45u) << identifier;
  }
  EXPECT_EQ(entries, 550);
  EXPECT_EQ(emptyTexts, 2);
  EXPECT_TRUE(store.LocaleDataGetTry(1, data));
  EXPECT_TRUE(store.LocaleDataGetTry(660, data));
  EXPECT_FALSE(store.LocaleDataGetTry(661, data));
}

TEST(ShippedResourcesTest, EntriesThatTheHostProtocolNames) {
  TLocaleAxisSingle store;
  ASSERT_TRUE(store.LoadFromResource(u"LocaleAxisSingle"));
  TLocaleStringData data;
  ASSERT_TRUE(store.LocaleDataGetTry(331, data));
  EXPECT_EQ(data.TextPoint, u"ABOUT - OK BUTTON");
  EXPECT_EQ(data.Text, u"\u78BA\u5B9A");
  ASSERT_TRUE(store.LocaleDataGetTry(u"about - ok button", data));
  EXPECT_EQ(data.ID, 331u);
  ASSERT_TRUE(store.LocaleDataGetTry(429, data));
  EXPECT_EQ(data.TextPoint, u"WIZARD - PAGE 4 - STRING ON TOP 2");
  EXPECT_EQ(data.Text, u"");
}

// The records as stored: well formed, in ascending key order, with the text points the format allows.
TEST(ShippedResourcesTest, StringRecordsAreInKeyOrderAndWellFormed) {
  TResourceStream stream(u"LocaleAxisSingle");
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
    EXPECT_EQ(recordSize, 24 + 2 * (textPoint.size() + text.size()));
    EXPECT_EQ(identifier >> 32, 0u);
    EXPECT_TRUE(identifiers.insert(static_cast<std::uint32_t>(identifier)).second) << identifier;
    EXPECT_GE(textPoint.size(), 8u);
    EXPECT_LE(textPoint.size(), 76u);
    for (const char16_t unit : textPoint) {
      const bool allowed = (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') ||
                           (unit >= u'0' && unit <= u'9') || unit == u' ' || unit == u'!' || unit == u'-' ||
                           unit == u'.';
      EXPECT_TRUE(allowed) << identifier;
    }
    const std::u16string key = UpperCased(textPoint);
    EXPECT_LT(previousKey, key) << identifier;
    previousKey = key;
  }
  EXPECT_EQ(identifiers.size(), 550u);
  EXPECT_EQ(stream.Position(), 63654);
}

TEST(ShippedResourcesTest, LocaleDescriptionByteForByte) {
  const std::vector<std::uint8_t> expected = LocaleInfoShippedBytes();
  const auto stored = ResourceBytesFind(u"LocaleInfo");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(std::vector<std::uint8_t>(stored->begin(), stored->end()), expected);

  TLocaleInfo info;
  ASSERT_TRUE(info.LoadFromRes(u"LocaleInfo"));
  EXPECT_EQ(info.ID(), 1028u);
  EXPECT_EQ(info.TranslatedBy(), 0u);
  EXPECT_EQ(info.NameOnLocal(), u"\u50B3\u7D71\u4E2D\u6587");
}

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
