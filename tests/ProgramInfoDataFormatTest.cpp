// The program information reader: the shipped data, data cut at every field, odd bytes, a failing
// stream, and the resource entry point.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "program_info/ProgramInfoDataFormat.h"
#include "stream/MemoryStream.h"
#include "tests/support/FailingStreams.h"
#include "tests/support/ProgramInfoFixture.h"

namespace {

// What the record held before the read: every value differs from the shipped one, so that a
// field that is kept, replaced or emptied can be told apart.
TProgramInfoData EarlierRecord() {
  TProgramInfoData data;
  // The repeated AA bytes make a partly overwritten number visible: if two bytes holding 1 are
  // stored into it, it reads 0xAAAA0001.
  data.ProgramInfoVersion = 0xAAAAAAAA;
  data.QuorvaneProductCode = data.QuorvaneProgramCode = data.QuorvaneBinaryCode = "OLDCODE";
  data.ProgramVersion = {0xAAAAAAAA, 0xAA, 0xAAAAAAAA, 0xAA, 0xAAAAAAAA, 0xAA, 0xAAAAAAAA, 0xAA};
  data.ProgramStatus = data.ProgramDate = data.ManufactorName = data.ProgramName = data.ProgramCodeName =
      data.ProgramType = u"old";
  // The three Booleans are the opposite of the shipped ones, so a flag that was never read cannot
  // pass for one that was.
  data.IngerearingRelease = true;
  data.UseCodeName = true;
  data.UseProgramType = false;
  return data;
}

using TFieldCopy = void (*)(TProgramInfoData& to, const TProgramInfoData& from);

// The offsets follow from the stored sizes: 4 bytes of layout version, three codes of 12, then
// four version parts of 4 bytes with a 1-byte width each, which ends at 60. A string is an 8-byte
// length in bytes followed by 2 bytes per character, so "beta" takes 8 + 8 bytes and ends at 76. A
// Boolean is 1 byte. Changing a text in the shipped record moves every later offset.
struct TStoredField {
  const char* name;
  std::int64_t end;  // offset after the field in the shipped data
  TFieldCopy copy;
};

// The fields in the order the data stores them.
const TStoredField StoredFields[] = {
    {"ProgramInfoVersion", 4,
     [](TProgramInfoData& t, const TProgramInfoData& f) { t.ProgramInfoVersion = f.ProgramInfoVersion; }},
    {"QuorvaneProductCode", 16,
     [](TProgramInfoData& t, const TProgramInfoData& f) { t.QuorvaneProductCode = f.QuorvaneProductCode; }},
    {"QuorvaneProgramCode", 28,
     [](TProgramInfoData& t, const TProgramInfoData& f) { t.QuorvaneProgramCode = f.QuorvaneProgramCode; }},
    {"QuorvaneBinaryCode", 40,
     [](TProgramInfoData& t, const TProgramInfoData& f) { t.QuorvaneBinaryCode = f.QuorvaneBinaryCode; }},
    {"Main", 44, [](TProgramInfoData& t, const TProgramInfoData& f) { t.ProgramVersion.Main = f.ProgramVersion.Main; }},
    {"MainLengtn", 45,
     [](TProgramInfoData& t, const TProgramInfoData& f) { t.ProgramVersion.MainLengtn = f.ProgramVersion.MainLengtn; }},
    {"Second", 49,
     [](TProgramInfoData& t, const TProgramInfoData& f) { t.ProgramVersion.Second = f.ProgramVersion.Second; }},
    {"SecondLength", 50,
     [](TProgramInfoData& t, const TProgramInfoData& f) {
       t.ProgramVersion.SecondLength = f.ProgramVersion.SecondLength;
     }},
    {"Third", 54,
     [](TProgramInfoData& t, const TProgramInfoData& f) { t.ProgramVersion.Third = f.ProgramVersion.Third; }},
    {"Thirdlength", 55,
     [](TProgramInfoData& t, const TProgramInfoData& f) {
       t.ProgramVersion.Thirdlength = f.ProgramVersion.Thirdlength;
     }},
    {"Fourth", 59,
     [](TProgramInfoData& t, const TProgramInfoData& f) { t.ProgramVersion.Fourth = f.ProgramVersion.Fourth; }},
    {"Fourthlength", 60,
     [](TProgramInfoData& t, const TProgramInfoData& f) {
       t.ProgramVersion.Fourthlength = f.ProgramVersion.Fourthlength;
     }},
    {"ProgramStatus", 76, [](TProgramInfoData& t, const TProgramInfoData& f) { t.ProgramStatus = f.ProgramStatus; }},
    {"IngerearingRelease", 77,
     [](TProgramInfoData& t, const TProgramInfoData& f) { t.IngerearingRelease = f.IngerearingRelease; }},
    {"ProgramDate", 105, [](TProgramInfoData& t, const TProgramInfoData& f) { t.ProgramDate = f.ProgramDate; }},
    {"ManufactorName", 129,
     [](TProgramInfoData& t, const TProgramInfoData& f) { t.ManufactorName = f.ManufactorName; }},
    {"ProgramName", 157, [](TProgramInfoData& t, const TProgramInfoData& f) { t.ProgramName = f.ProgramName; }},
    {"ProgramCodeName", 183,
     [](TProgramInfoData& t, const TProgramInfoData& f) { t.ProgramCodeName = f.ProgramCodeName; }},
    {"UseCodeName", 184, [](TProgramInfoData& t, const TProgramInfoData& f) { t.UseCodeName = f.UseCodeName; }},
    {"ProgramType", 224, [](TProgramInfoData& t, const TProgramInfoData& f) { t.ProgramType = f.ProgramType; }},
    {"UseProgramType", 225,
     [](TProgramInfoData& t, const TProgramInfoData& f) { t.UseProgramType = f.UseProgramType; }},
};

// The earlier record with the shipped value of every field that ends at or before `offset`.
TProgramInfoData FieldsBeforeCopied(TProgramInfoData base, std::int64_t offset) {
  const TProgramInfoData shipped = ProgramInfoShipped();
  // With offset 50 the fields up to SecondLength are copied, while Third, which ends at 54, keeps
  // the value from base. A field cut in the middle is not copied; the caller has to add what its
  // bytes changed.
  for (const TStoredField& field : StoredFields)
    if (field.end <= offset) field.copy(base, shipped);
  return base;
}

// What a read of data that has already ended gives: the layout version 0, empty codes and
// strings; the version parts and the Booleans keep their values.
TProgramInfoData EndedRecord() {
  TProgramInfoData data = EarlierRecord();
  // Unlike the version parts, the layout version does not keep its old bytes on a short read: two
  // bytes of it give 2, not 0xAAAA0002.
  data.ProgramInfoVersion = 0;
  data.QuorvaneProductCode = data.QuorvaneProgramCode = data.QuorvaneBinaryCode = "";
  data.ProgramStatus = data.ProgramDate = data.ManufactorName = data.ProgramName = data.ProgramCodeName =
      data.ProgramType = u"";
  return data;
}

TEST(ProgramInfoDataReadTest, ShippedDataFieldForField) {
  const std::vector<std::uint8_t> bytes = ProgramInfoBytes(ProgramInfoShipped());
  // The other tests build their expectations on the offsets in StoredFields. These two checks tie
  // the table to the size of the fixture, so a changed fixture shows up here first.
  ASSERT_EQ(bytes.size(), 225u);
  ASSERT_EQ(StoredFields[std::size(StoredFields) - 1].end, 225);
  TMemoryStream stream(bytes);
  // Starts from zeros instead of the earlier record, so the test covers a plain load.
  TProgramInfoData data{};
  ProgramInfoDataRead(stream, data);
  EXPECT_EQ(data, ProgramInfoShipped());
}

// The reason is an owned string because some of them are put together from a field name when the
// cases are built.
struct TCutCase {
  std::string reason;
  std::int64_t length;  // bytes of the shipped data that remain
  TFieldCopy partial;   // what the bytes after the last whole field changed, if anything
};

class ProgramInfoDataCutTest : public testing::TestWithParam<TCutCase> {};

TEST_P(ProgramInfoDataCutTest, EveryStepRunsOnWhatRemains) {
  const TCutCase& row = GetParam();
  std::vector<std::uint8_t> bytes = ProgramInfoBytes(ProgramInfoShipped());
  // Shortens the data: the stream ends early but does not fail, which is the difference from the
  // failing stream test further down.
  bytes.resize(static_cast<std::size_t>(row.length));
  TMemoryStream stream(bytes);
  TProgramInfoData data = EarlierRecord();
  ProgramInfoDataRead(stream, data);

  // The expectation is built in three layers: the record of data that has ended, the fields that
  // lie whole before the cut, then the effect of a field cut in the middle. With length 42 the
  // fields up to offset 40 are the shipped ones, and the partial step sets Main to 0xAAAA0001.
  TProgramInfoData expected = FieldsBeforeCopied(EndedRecord(), row.length);
  if (row.partial) row.partial(expected, ProgramInfoShipped());
  EXPECT_EQ(data, expected) << row.reason;
}

std::vector<TCutCase> CutCases() {
  // Cutting at 0 and after each field covers all field boundaries; the last of these cuts, at 225,
  // is the complete data.
  std::vector<TCutCase> cases{{"empty data", 0, nullptr}};
  for (const TStoredField& field : StoredFields)
    cases.push_back({std::string("ends after ") + field.name, field.end, nullptr});
  const std::vector<TCutCase> insideFields{
      {"2 bytes of the layout version: low-order bytes, zero above", 2,
       [](TProgramInfoData& t, const TProgramInfoData&) { t.ProgramInfoVersion = 2; }},
      {"6 bytes of the product code", 10,
       [](TProgramInfoData& t, const TProgramInfoData&) { t.QuorvaneProductCode = "VLMT20"; }},
      {"2 bytes of Main: the other bytes kept", 42,
       [](TProgramInfoData& t, const TProgramInfoData&) { t.ProgramVersion.Main = 0xAAAA0001; }},
      {"2 bytes of Second", 47,
       [](TProgramInfoData& t, const TProgramInfoData&) { t.ProgramVersion.Second = 0xAAAA0002; }},
      {"half the status length: not consumed, so the Booleans take its bytes 08 00 00", 64,
       [](TProgramInfoData& t, const TProgramInfoData&) {
         // The status length starts at 60 and only 4 of its 8 bytes remain. They stay in the
         // stream, and the later strings do not consume them either, as each needs a full length
         // too. The Booleans need one byte each, so they take bytes 60, 61 and 62: 08, 00 and 00.
         t.IngerearingRelease = true;
         t.UseCodeName = false;
         t.UseProgramType = false;
       }},
      {"half the status characters: the length consumed, the Booleans take 'b' 00 'e'", 72,
       [](TProgramInfoData& t, const TProgramInfoData&) {
         // The length, bytes 60 to 67, is whole and gets consumed, but only 4 of the 8 character
         // bytes follow. The status is left empty and the Booleans read on from byte 68, where 'b'
         // and 'e' count as true because they are not zero.
         t.IngerearingRelease = true;
         t.UseCodeName = false;
         t.UseProgramType = true;
       }},
      {"inside the program type characters: UseProgramType takes 'L'", 200,
       [](TProgramInfoData& t, const TProgramInfoData&) { t.UseProgramType = true; }},
  };
  cases.insert(cases.end(), insideFields.begin(), insideFields.end());
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cuts, ProgramInfoDataCutTest, testing::ValuesIn(CutCases()));

// Describes damage to complete data: patches overwrite single bytes at absolute offsets and
// appended goes after the end. Without an expectedEdit the damage must have no effect.
struct TBentCase {
  const char* reason;
  std::vector<std::pair<std::size_t, std::uint8_t>> patches;
  std::vector<std::uint8_t> appended;
  TFieldCopy expectedEdit;
};

class ProgramInfoDataBentTest : public testing::TestWithParam<TBentCase> {};

TEST_P(ProgramInfoDataBentTest, ReadsTheBytesAsTheyStand) {
  const TBentCase& row = GetParam();
  std::vector<std::uint8_t> bytes = ProgramInfoBytes(ProgramInfoShipped());
  // The index is not checked, so a patch offset has to stay below 225, the size of the shipped
  // data.
  for (const auto& [offset, value] : row.patches) bytes[offset] = value;
  bytes.insert(bytes.end(), row.appended.begin(), row.appended.end());
  TMemoryStream stream(bytes);
  TProgramInfoData data = EarlierRecord();
  ProgramInfoDataRead(stream, data);

  TProgramInfoData expected = ProgramInfoShipped();
  // The same record is passed as target and source. That works for edits that store fixed values;
  // one that reads from its source would see its own earlier changes.
  if (row.expectedEdit) row.expectedEdit(expected, expected);
  EXPECT_EQ(data, expected) << row.reason;
}

// The code patch hits offset 10, the seventh byte of the product code that starts at 4, so
// "VLMT2015PRD1" reads as "VLMT20". The program code is still read from 16, because a code takes
// 12 bytes whatever its text. Offset 76 is the single byte of IngerearingRelease, right after the
// status.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramInfoDataBentTest,
    testing::Values(TBentCase{"a zero byte seventh in a code ends it; the next code starts at its own offset",
                              {{4 + 6, 0}},
                              {},
                              [](TProgramInfoData& t, const TProgramInfoData&) { t.QuorvaneProductCode = "VLMT20"; }},
                    TBentCase{"another layout version is read by the same steps and stored",
                              {{0, 3}},
                              {},
                              [](TProgramInfoData& t, const TProgramInfoData&) { t.ProgramInfoVersion = 3; }},
                    TBentCase{"a Boolean byte of 2 is true",
                              {{76, 2}},
                              {},
                              [](TProgramInfoData& t, const TProgramInfoData&) { t.IngerearingRelease = true; }},
                    TBentCase{"bytes after UseProgramType change nothing",
                              {},
                              {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01},
                              nullptr}));

class ProgramInfoDataFailingStreamTest : public testing::TestWithParam<std::int64_t> {};

// The stream fails from the given offset on: the record keeps what was stored before the failure,
// and the fields after it keep their earlier values instead of being emptied.
TEST_P(ProgramInfoDataFailingStreamTest, KeepsWhatWasRead) {
  TStreamFailingAtOffset stream(ProgramInfoBytes(ProgramInfoShipped()), GetParam());
  TProgramInfoData data = EarlierRecord();
  ProgramInfoDataRead(stream, data);
  // Built on the earlier record and not on the ended one, because a failure stops the read where
  // data that ends lets the remaining steps run. Failing from offset 2 leaves even the layout
  // version at 0xAAAAAAAA, while data cut at 2 stores 2. From offset 30 the layout version and the
  // first two codes are new and the binary code is still the old one.
  EXPECT_EQ(data, FieldsBeforeCopied(EarlierRecord(), GetParam())) << "fails from offset " << GetParam();
}

// At the start, inside the layout version, inside a code, at the first string, inside the date,
// at the last byte.
INSTANTIATE_TEST_SUITE_P(Offsets, ProgramInfoDataFailingStreamTest, testing::Values(0, 2, 30, 60, 100, 224));

TEST(ProgramInfoDataLoadFromResTest, ReadsTheResourceInAnyLetterCase) {
  TProgramInfoData data{};
  // The same resource as ProgramInfoFixture, spelled with other letter case.
  ProgramInfoDataLoadFromRes(u"programinfoFixture", data);
  EXPECT_EQ(data, ProgramInfoShipped());
}

// A missing resource is not the same as an empty one: empty data would set the layout version to 0
// and clear the strings. A caller can therefore fill the record with its own values first and find
// them unchanged.
TEST(ProgramInfoDataLoadFromResTest, MissingResourceLeavesTheRecordAsPassed) {
  TProgramInfoData data = EarlierRecord();
  ProgramInfoDataLoadFromRes(u"NoSuchResource", data);
  EXPECT_EQ(data, EarlierRecord());
}

}  // namespace
