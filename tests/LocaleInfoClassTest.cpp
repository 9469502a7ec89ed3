// TLocaleInfo: loading the locale description from a stream and from a resource, and its resets.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "locale_info/LocaleInfoClass.h"
#include "stream/MemoryStream.h"
#include "tests/support/AllocationFailure.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/FailingStreams.h"
#include "tests/support/LocaleInfoFixture.h"

namespace {

// Checks that a TLocaleInfo holds either what its last successful load read, as later setter calls
// changed it, or the initial state of zeros and empty names. The tests feed it bytes through a
// memory stream, a stream that fails part way or a resource, and compare the result through
// ValuesExpect and InitialStateExpect. EarlierLoad usually fills the object first, so that
// leftovers show. Data that ends early or holds an unusable count still loads as far as it goes,
// while a stream error, a missing resource or a failed allocation makes the load return false and
// clears everything.
struct TLocaleValues {
  std::uint32_t ID = 0;
  std::u16string NameOnEnglish, NameOnLocal, MicrosoftName;
  // Last here but second in the data, where it follows ID directly, so the braced values below do
  // not run in stream order.
  std::uint32_t TranslatedBy = 0;
};

const TLocaleValues ShippedValues{0x0404, u"Traditional Chinese", u"\u50B3\u7D71\u4E2D\u6587", u"Chinese - Taiwan", 0};

void ValuesExpect(const TLocaleInfo& info, const TLocaleValues& expected, const std::string& reason) {
  EXPECT_EQ(info.ID(), expected.ID) << reason;
  EXPECT_EQ(info.NameOnEnglish(), expected.NameOnEnglish) << reason;
  EXPECT_EQ(info.NameOnLocal(), expected.NameOnLocal) << reason;
  EXPECT_EQ(info.MicrosoftName(), expected.MicrosoftName) << reason;
  EXPECT_EQ(info.TranslatedBy(), expected.TranslatedBy) << reason;
}

// Every field set, so that a load that fails to reset first shows old values.
void EarlierLoad(TLocaleInfo& info) {
  // The two numbers have all bits set so that a short read that fails to clear the upper bytes
  // shows: three bytes 01 02 03 must give 0x030201, not 0xFF030201.
  TMemoryStream stream(TByteWriter()
                           .UInt32Write(0xFFFFFFFF)
                           .UInt32Write(0xFFFFFFFF)
                           .StringWrite(u"old")
                           .StringWrite(u"old")
                           .StringWrite(u"old")
                           .Bytes());
  // A failed ASSERT leaves only this helper; the calling test goes on with whatever the object
  // then holds.
  ASSERT_TRUE(info.LoadFromStream(stream));
}

void InitialStateExpect(const TLocaleInfo& info, const std::string& reason) {
  // The empty braces stand for the member defaults of TLocaleValues: both numbers 0, all three
  // names empty.
  ValuesExpect(info, {}, reason);
  EXPECT_FALSE(info.LoadedFromStream()) << reason;
  EXPECT_EQ(info.LoadedFromResName(), u"") << reason;
}

TEST(LocaleInfoTest, ShippedDataLoadsFromStream) {
  const std::vector<std::uint8_t> bytes = LocaleInfoShippedBytes();
  // 8 bytes for the two numbers, then each name as an 8-byte count and two bytes per code unit: 8
  // + (8 + 38) + (8 + 8) + (8 + 32) = 110.
  ASSERT_EQ(bytes.size(), 110u);
  TLocaleInfo info;
  InitialStateExpect(info, "new object");
  TMemoryStream stream(bytes);
  ASSERT_TRUE(info.LoadFromStream(stream));
  ValuesExpect(info, ShippedValues, "shipped data");
  EXPECT_TRUE(info.LoadedFromStream());
  EXPECT_EQ(info.LoadedFromResName(), u"");
  EXPECT_EQ(stream.Position(), 110);
}

struct TStreamCase {
  const char* reason;
  std::vector<std::uint8_t> bytes;
  std::int64_t startPosition;
  TLocaleValues expected;
  // Counted from the start of the data, not from startPosition: the row that starts at 5 ends at 5
  // + 110 = 115.
  std::int64_t positionAfter;
};

class LocaleInfoStreamTest : public testing::TestWithParam<TStreamCase> {};

// Each row loads an object that held other data before: nothing of it may survive.
TEST_P(LocaleInfoStreamTest, LoadsWhateverTheDataHolds) {
  const TStreamCase& row = GetParam();
  TLocaleInfo info;
  EarlierLoad(info);
  TMemoryStream stream(row.bytes);
  // Without this start position being respected, the last row would read its ID from the filler
  // bytes, as 0xDDCCBBAA.
  stream.Seek(row.startPosition);
  // True for every row, the empty data included: running out of bytes is not a failure, unlike the
  // stream error tested further down.
  EXPECT_TRUE(info.LoadFromStream(stream)) << row.reason;
  ValuesExpect(info, row.expected, row.reason);
  EXPECT_TRUE(info.LoadedFromStream()) << row.reason;
  EXPECT_EQ(stream.Position(), row.positionAfter) << row.reason;
}

// The positions show what a bad count consumes. An odd count takes only its own 8 bytes: 8 + 8 =
// 16, then "Local" 8 + 10 and "Microsoft" 8 + 18, which ends at 60. A count of 100 with four bytes
// left stops the load right behind that count, at 8 + 22 + 8 = 38, so the four bytes are not taken
// for the third name's count.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleInfoStreamTest,
    testing::Values(
        TStreamCase{"empty data: zeros and empty names", {}, 0, {}, 0},
        TStreamCase{"data ends inside ID: the bytes that arrived, zero above",
                    {0x01, 0x02, 0x03},
                    0,
                    {0x030201, u"", u"", u"", 0},
                    3},
        TStreamCase{"data ends inside TranslatedBy", {0x04, 0x04, 0, 0, 0x07}, 0, {0x0404, u"", u"", u"", 7}, 5},
        TStreamCase{"only the two numbers: three empty names",
                    TByteWriter().UInt32Write(0x0404).UInt32Write(9).Bytes(),
                    0,
                    {0x0404, u"", u"", u"", 9},
                    8},
        TStreamCase{"odd byte count: that name empty, the next read right after the count",
                    TByteWriter()
                        .UInt32Write(1)
                        .UInt32Write(2)
                        .Int64Write(3)
                        .StringWrite(u"Local")
                        .StringWrite(u"Microsoft")
                        .Bytes(),
                    0,
                    {1, u"", u"Local", u"Microsoft", 2},
                    16 + 18 + 26},
        TStreamCase{"byte count beyond the data: that name and the rest empty",
                    TByteWriter()
                        .UInt32Write(1)
                        .UInt32Write(2)
                        .StringWrite(u"English")
                        .Int64Write(100)
                        .CharsWrite("abcd")
                        .Bytes(),
                    0,
                    {1, u"English", u"", u"", 2},
                    8 + 22 + 8},
        TStreamCase{"bytes after the third name are not read",
                    TByteWriter().BytesWrite(LocaleInfoShippedBytes()).BytesWrite({0xEE, 0xEE, 0xEE}).Bytes(), 0,
                    ShippedValues, 110},
        TStreamCase{
            "read from where the stream stands, not from its start",
            TByteWriter().BytesWrite({0xAA, 0xBB, 0xCC, 0xDD, 0xEE}).BytesWrite(LocaleInfoShippedBytes()).Bytes(), 5,
            ShippedValues, 115}));

class LocaleInfoFailingStreamTest : public testing::TestWithParam<std::int64_t> {};

// The data is the shipped one; the stream fails from the given offset on.
TEST_P(LocaleInfoFailingStreamTest, FailedLoadLeavesTheInitialState) {
  TLocaleInfo info;
  EarlierLoad(info);
  // From offset 5 on, ID has already arrived whole, and at 109 only the last byte is missing; the
  // fields read before the error must be cleared all the same.
  TStreamFailingAtOffset stream(LocaleInfoShippedBytes(), GetParam());
  EXPECT_FALSE(info.LoadFromStream(stream));
  InitialStateExpect(info, "fails from offset " + std::to_string(GetParam()));
}

// Inside ID, inside TranslatedBy, in the first name's count, in the second name, in the last byte.
INSTANTIATE_TEST_SUITE_P(Offsets, LocaleInfoFailingStreamTest, testing::Values(0, 5, 10, 70, 109));

TEST(LocaleInfoTest, LoadFromResKeepsTheNameAsPassed) {
  TLocaleInfo info;
  ASSERT_TRUE(info.LoadFromRes(u"LocaleInfoFixture"));
  ValuesExpect(info, ShippedValues, "fixture resource");
  // The flag is also set by a load from a resource; only the resource name tells the two kinds of
  // load apart.
  EXPECT_TRUE(info.LoadedFromStream());
  EXPECT_EQ(info.LoadedFromResName(), u"LocaleInfoFixture");

  // A later load from a stream forgets the resource name.
  TMemoryStream stream(LocaleInfoShippedBytes());
  ASSERT_TRUE(info.LoadFromStream(stream));
  EXPECT_EQ(info.LoadedFromResName(), u"");
}

TEST(LocaleInfoTest, MissingResourceLeavesTheInitialState) {
  TLocaleInfo info;
  // The same resource under another letter case: the lookup ignores case, so the name kept in the
  // test above is the caller's spelling. This load must succeed, or the failed one below would
  // have nothing to clear.
  ASSERT_TRUE(info.LoadFromRes(u"LOCALEINFOFIXTURE"));
  EXPECT_FALSE(info.LoadFromRes(u"NoSuchResource"));
  InitialStateExpect(info, "after a missing resource");
}

// Memory that runs out at each allocation of the load in turn, the one that keeps the resource's
// name last: every failed load leaves the initial state, never the data without its name.
TEST(LocaleInfoTest, ALoadThatRunsOutOfMemoryLeavesTheInitialState) {
  // The loop has no upper bound and ends with the first load that succeeds, once the index lies
  // past the load's last allocation. With three allocations, rounds 0 to 2 fail and round 3 loads.
  for (int failing = 0;; ++failing) {
    // A new object for each round, so that none starts with state or memory left by the round
    // before.
    TLocaleInfo info;
    EarlierLoad(info);
    // Armed only after EarlierLoad and disarmed before any check, since the setup and the test's
    // own strings allocate too. In the round that succeeds the failure is still pending and would
    // otherwise strike there.
    AllocationFailureArm(failing, TAllocationFailure::Once);
    const bool loaded = info.LoadFromRes(u"LocaleInfoFixture");
    AllocationFailureDisarm();
    if (loaded) {
      // A success in round 0 would mean that the armed failure never reached the load, and the
      // test would have proved nothing.
      EXPECT_GT(failing, 0) << "no allocation was made to fail";
      ValuesExpect(info, ShippedValues, "after memory came back");
      break;
    }
    InitialStateExpect(info, "allocation " + std::to_string(failing) + " failed");
  }
}

TEST(LocaleInfoTest, WrittenValuesHoldUntilTheNextLoad) {
  TLocaleInfo info;
  ASSERT_TRUE(info.LoadFromRes(u"LocaleInfoFixture"));
  info.TranslatedBySet(2);
  info.IDSet(7);
  info.NameOnEnglishSet(u"English");
  info.NameOnLocalSet(u"Local");
  info.MicrosoftNameSet(u"Microsoft");
  ValuesExpect(info, {7, u"English", u"Local", u"Microsoft", 2}, "after the writes");
  // The setters change values only; the object still names the resource that it was loaded from.
  EXPECT_EQ(info.LoadedFromResName(), u"LocaleInfoFixture");

  TMemoryStream stream(LocaleInfoShippedBytes());
  ASSERT_TRUE(info.LoadFromStream(stream));
  ValuesExpect(info, ShippedValues, "a later load replaces the written values");
}

}  // namespace
