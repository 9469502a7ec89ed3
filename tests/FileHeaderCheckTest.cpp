// The data-file header: building it from the identity, comparing records with it, and checking
// the header of files of ours against it, one row per outcome.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "program_info/ProgramInfoClass.h"
#include "program_info/ProgramInfoDataFormat.h"
#include "stream/FileStream.h"
#include "stream/MemoryStream.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/FailingStreams.h"
#include "tests/support/ProgramInfoFixture.h"

namespace {

using TCode = std::uint32_t TFileHeaderCheckReturnCode::*;

// The header as it lies in a file.
std::vector<std::uint8_t> HeaderBytes(const TFileHeaderData& header) {
  // The fields are written one by one at their fixed widths, so padding inside the record cannot
  // reach the bytes. The char fields are passed with a length because they carry no terminator:
  // "Quorvane" fills all 8 bytes of Pattern. The result is 8 + 4 + 3 * 12 + 4 * 4 = 64 bytes, with
  // the header version at 8, the three codes at 12, 24 and 36 and the program version from 48; the
  // offsets and positions in the tables below count on this.
  return TByteWriter()
      .CharsWrite(std::string_view(header.Pattern, 8))
      .UInt32Write(header.ProgramInfoHeaderVersion)
      .CharsWrite(std::string_view(header.QuorvaneProductCode, 12))
      .CharsWrite(std::string_view(header.QuorvaneProgramCode, 12))
      .CharsWrite(std::string_view(header.QuorvaneBinaryCode, 12))
      .UInt32Write(header.ProgramVersionMain)
      .UInt32Write(header.ProgramVersionSecond)
      .UInt32Write(header.ProgramVersionThird)
      .UInt32Write(header.ProgramVersionFourth)
      .Bytes();
}

// `text` must be no longer than `width`, since the copy goes by the length of the text alone.
// Clearing first gives a short text its zero padding: "SHORT" in 12 bytes is 5 letters and 7
// zeros. A text as long as the field leaves no terminator.
void FieldFill(char* field, std::string_view text, std::size_t width) {
  std::memset(field, 0, width);
  std::memcpy(field, text.data(), text.size());
}

// The header of the shipped identity, written out field by field.
TFileHeaderData ShippedHeader() {
  TFileHeaderData header;
  FieldFill(header.Pattern, "Quorvane", 8);
  header.ProgramInfoHeaderVersion = 1;
  FieldFill(header.QuorvaneProductCode, "VLMT2015PRD1", 12);
  FieldFill(header.QuorvaneProgramCode, "VLMT2015PGM1", 12);
  FieldFill(header.QuorvaneBinaryCode, "VLMT2015BIN1", 12);
  header.ProgramVersionMain = 1;
  header.ProgramVersionSecond = 2;
  return header;
}

using THeaderEdit = void (*)(TFileHeaderData&);

// `edit` changes a fresh copy, so one row's change cannot reach another. It is a plain function
// pointer, so the lambdas passed in the tables cannot capture anything; null leaves the header as
// it is.
std::vector<std::uint8_t> ShippedHeaderBytes(THeaderEdit edit = nullptr) {
  TFileHeaderData header = ShippedHeader();
  if (edit) edit(header);
  return HeaderBytes(header);
}

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// Headers are compared as their serialized bytes, so one comparison covers each field over its
// full width, the padding after a short code included. The three parts take the identity from a
// new object, from the resource and from edited data.
TEST(FileHeaderTest, BuiltFromTheIdentity) {
  TProgramInfo fresh;
  TFileHeaderData freshExpected;
  FieldFill(freshExpected.Pattern, "Quorvane", 8);
  freshExpected.ProgramInfoHeaderVersion = 1;
  FieldFill(freshExpected.QuorvaneProductCode, "000000000000", 12);
  FieldFill(freshExpected.QuorvaneProgramCode, "000000000000", 12);
  FieldFill(freshExpected.QuorvaneBinaryCode, "000000000000", 12);
  EXPECT_EQ(HeaderBytes(fresh.FileHeader()), HeaderBytes(freshExpected)) << "new object";

  // The identity as the library takes it from its resource.
  TProgramInfoData shippedData{};
  ProgramInfoDataLoadFromRes(u"ProgramInfoFixture", shippedData);
  TProgramInfo shipped;
  ASSERT_TRUE(shipped.DataSet(shippedData));
  EXPECT_EQ(HeaderBytes(shipped.FileHeader()), HeaderBytes(ShippedHeader())) << "shipped identity";

  // A short code is followed by zero bytes; a code longer than the field is not written at all.
  TProgramInfoData data = ProgramInfoShipped();
  // "SHORT" has 5 characters and "THIRTEENCHARS" 13, one more than the field holds. DataSet
  // accepts both, so an overlong code is not refused there and shows only in the header, where the
  // 12 bytes stay zero instead of holding a cut code.
  data.QuorvaneProductCode = "SHORT";
  data.QuorvaneBinaryCode = "THIRTEENCHARS";
  TProgramInfo odd;
  ASSERT_TRUE(odd.DataSet(data));
  TFileHeaderData oddExpected = ShippedHeader();
  FieldFill(oddExpected.QuorvaneProductCode, "SHORT", 12);
  FieldFill(oddExpected.QuorvaneBinaryCode, "", 12);
  EXPECT_EQ(HeaderBytes(odd.FileHeader()), HeaderBytes(oddExpected)) << "short and long codes";
}

TEST(FileHeaderTest, ReturnCodesAndDefaultOptions) {
  TProgramInfo info;
  const TFileHeaderCheckReturnCode codes = info.FileHeaderCheckReturnCode();
  // The position in this array is the expected number, from OK = 0 to
  // ProgramVersionFourthIncorrect = 14. A code inserted in the middle of the numbering shifts
  // those after it and fails here. The members are named through pointers, so the loop needs no
  // second list of values.
  const TCode inOrder[] = {&TFileHeaderCheckReturnCode::OK,
                           &TFileHeaderCheckReturnCode::UnknownError,
                           &TFileHeaderCheckReturnCode::PatternReadError,
                           &TFileHeaderCheckReturnCode::PatternIncorrect,
                           &TFileHeaderCheckReturnCode::HeaderVersionReadError,
                           &TFileHeaderCheckReturnCode::HeaderVersionUnknown,
                           &TFileHeaderCheckReturnCode::StreamTooSmall,
                           &TFileHeaderCheckReturnCode::HeaderReadError,
                           &TFileHeaderCheckReturnCode::QuorvaneProductCodeIncorrect,
                           &TFileHeaderCheckReturnCode::QuorvaneProgramCodeIncorrect,
                           &TFileHeaderCheckReturnCode::QuorvaneBinaryCodeIncorrect,
                           &TFileHeaderCheckReturnCode::ProgramVersionMainIncorrect,
                           &TFileHeaderCheckReturnCode::ProgramVersionSecondIncorrect,
                           &TFileHeaderCheckReturnCode::ProgramVersionThirdIncorrect,
                           &TFileHeaderCheckReturnCode::ProgramVersionFourthIncorrect};
  for (std::uint32_t index = 0; index < std::size(inOrder); ++index) EXPECT_EQ(codes.*inOrder[index], index);

  // A caller who declares the record gets the same usual options as the property gives.
  for (const TFileHeaderCheckOptions& options : {info.FileHeaderCheckOptionsDefault(), TFileHeaderCheckOptions{}}) {
    EXPECT_EQ(options.HeaderBeginsFrom, 0);
    EXPECT_FALSE(options.PatternIgnore || options.QuorvaneProductCodeIgnore || options.QuorvaneProgramCodeIgnore ||
                 options.QuorvaneBinaryCodeIgnore);
    // With these four set, a file written by another program version passes unless the caller asks
    // for the comparison; the rows that expect a version code use AllCompared for that reason.
    EXPECT_TRUE(options.ProgramVersionMainIgnore && options.ProgramVersionSecondIgnore &&
                options.ProgramVersionThirdIgnore && options.ProgramVersionFourthIgnore);
  }
}

using TDataEdit = void (*)(TProgramInfoData&);

// One row for the two record comparisons. The edits act on different sides: `identityEdit` changes
// what the object is, and its header then follows; `headerEdit` changes the finished header alone,
// so that the two disagree.
struct TRecordCase {
  const char* reason;
  TDataEdit identityEdit;  // applied to the shipped data of the object
  THeaderEdit headerEdit;  // applied to the object's own FileHeader
  bool headerMatches;
  bool versionMatches;
};

class HeaderRecordCheckTest : public testing::TestWithParam<TRecordCase> {};

// Both comparisons run on each row, so a row also shows which of them must not notice the change:
// "Main differs" expects true from HeaderCheckTry and false from HeaderVersionCheckTry.
TEST_P(HeaderRecordCheckTest, ComparesItsOwnFields) {
  const TRecordCase& row = GetParam();
  TProgramInfoData data = ProgramInfoShipped();
  if (row.identityEdit) row.identityEdit(data);
  TProgramInfo info;
  ASSERT_TRUE(info.DataSet(data));
  // Taken after DataSet, so it reflects the edited identity. Without a header edit the object is
  // compared with its own header, which fails only for a code that the field cannot hold.
  TFileHeaderData header = info.FileHeader();
  if (row.headerEdit) row.headerEdit(header);
  EXPECT_EQ(info.HeaderCheckTry(header), row.headerMatches) << row.reason;
  EXPECT_EQ(info.HeaderVersionCheckTry(header), row.versionMatches) << row.reason;
}

// The codes are compared as text read back from the field up to its zeros. "VLMT2015BI" is stored
// as 10 characters and 2 zeros and reads back equal; with bytes 10 and 11 of "VLMT2015BIN1"
// cleared the field reads "VLMT2015BI", which is not the 12-character code. A 13-character code
// leaves the field zero, so the object does not match even its own header.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderRecordCheckTest,
    testing::Values(
        TRecordCase{"its own header", nullptr, nullptr, true, true},
        TRecordCase{"header version 2", nullptr, [](TFileHeaderData& h) { h.ProgramInfoHeaderVersion = 2; }, false,
                    true},
        TRecordCase{"the pattern is not compared", nullptr, [](TFileHeaderData& h) { std::memset(h.Pattern, 0, 8); },
                    true, true},
        TRecordCase{"a code in another letter case", nullptr,
                    [](TFileHeaderData& h) { h.QuorvaneProgramCode[0] = 'v'; }, false, true},
        TRecordCase{"a 10-character code reads back equal from its zero-padded field",
                    [](TProgramInfoData& d) { d.QuorvaneBinaryCode = "VLMT2015BI"; }, nullptr, true, true},
        TRecordCase{"a field of 10 characters and two zeros does not match a 12-character code", nullptr,
                    [](TFileHeaderData& h) { h.QuorvaneBinaryCode[10] = h.QuorvaneBinaryCode[11] = 0; }, false, true},
        TRecordCase{"a code longer than 12 characters never matches its zero field",
                    [](TProgramInfoData& d) { d.QuorvaneProductCode = "VLMT2015PRD1X"; }, nullptr, false, true},
        TRecordCase{"Main differs", nullptr, [](TFileHeaderData& h) { h.ProgramVersionMain = 9; }, true, false},
        TRecordCase{"Second differs", nullptr, [](TFileHeaderData& h) { h.ProgramVersionSecond = 9; }, true, false},
        TRecordCase{"Third differs", nullptr, [](TFileHeaderData& h) { h.ProgramVersionThird = 9; }, true, false},
        TRecordCase{"Fourth differs", nullptr, [](TFileHeaderData& h) { h.ProgramVersionFourth = 9; }, true, false}));

using TOptionsEdit = void (*)(TFileHeaderCheckOptions&);

void AllCompared(TFileHeaderCheckOptions& options) {
  options.ProgramVersionMainIgnore = options.ProgramVersionSecondIgnore = options.ProgramVersionThirdIgnore =
      options.ProgramVersionFourthIgnore = false;
}

// One file and the outcome of checking it. The check stops at the first step that fails, so
// `expected` names that step and `positionAfter` tells how far the stream had been read by then.
struct TFileCase {
  const char* reason;
  std::vector<std::uint8_t> bytes;
  TOptionsEdit optionsEdit;  // applied to the default options
  TCode expected;
  // For a header at 0 this is 8 after the pattern, 12 after the header version and 64 after the
  // whole header. A short read stops at the end of the file, as at 7 for a 7-byte file.
  std::int64_t positionAfter;
  // Negative means no cut; 0 would empty the file.
  std::int64_t shrinkTo = -1;  // the file is cut to this size after it has been opened
};

// Files in a folder of this run's own; removed at the end.
class FileHeaderCheckTest : public testing::TestWithParam<TFileCase> {
 protected:
  static void SetUpTestSuite() {
    Folder = std::filesystem::temp_directory_path() / ("lclib-header-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(Folder);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(Folder); }

  static std::filesystem::path FileWrite(const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path path = Folder / ("header" + std::to_string(FileCount++) + ".dat");
    // Binary mode keeps Windows from expanding a byte 0x0A to two, which would shift the offsets.
    // The stream closes on return, so the bytes are in the file before the test opens it.
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  static inline std::filesystem::path Folder;
  static inline int FileCount = 0;
};

TEST_P(FileHeaderCheckTest, FirstFailingStepDecides) {
  const TFileCase& row = GetParam();
  TProgramInfo info;
  ASSERT_TRUE(info.DataSet(ProgramInfoShipped()));
  TFileHeaderCheckOptions options = info.FileHeaderCheckOptionsDefault();
  if (row.optionsEdit) row.optionsEdit(options);
  const std::filesystem::path path = FileWrite(row.bytes);
  bool passed = false;
  // None of the codes 0 to 14, so a check that returns without setting the result is caught, also
  // on the rows that expect OK = 0.
  std::uint32_t resultCode = 0xFFFFFFFF;
  std::int64_t positionAfter = 0;
  {
    TFileStream stream(path);
    // The cut comes between opening and checking. The row expects HeaderReadError, not
    // StreamTooSmall, so the size test has to go by the 64 bytes present at opening while the read
    // then finds 12.
    if (row.shrinkTo >= 0) std::filesystem::resize_file(path, static_cast<std::uintmax_t>(row.shrinkTo));
    passed = info.FileHeaderCheck(stream, options, resultCode);
    positionAfter = stream.Position();
  }
  const std::uint32_t expected = info.FileHeaderCheckReturnCode().*row.expected;
  EXPECT_EQ(resultCode, expected) << row.reason;
  EXPECT_EQ(passed, expected == info.FileHeaderCheckReturnCode().OK) << row.reason;
  EXPECT_EQ(positionAfter, row.positionAfter) << row.reason;
}

// 12 bytes. With the 18 zeros added in the table they make the 30-byte file, which passes the
// pattern and version tests and so reaches the size test.
const std::vector<std::uint8_t> PatternAndVersion = TByteWriter().CharsWrite("Quorvane").UInt32Write(1).Bytes();

// The rows follow the steps of the check: pattern, header version, size, whole header, codes,
// program versions. The first two are read on their own, up to 8 and 12; the check then goes back
// to the beginning, so StreamTooSmall leaves the position at 0 or 100, and reads the 64 bytes
// anew. A header at 100 ends at 164: a 164-byte file passes and a 163-byte one is too small. A
// beginning at 100 in a 64-byte file is no seek failure; the pattern read there gets no bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, FileHeaderCheckTest,
    testing::Values(
        TFileCase{"the object's own header", ShippedHeaderBytes(), nullptr, &TFileHeaderCheckReturnCode::OK, 64},
        TFileCase{"an empty file", {}, nullptr, &TFileHeaderCheckReturnCode::PatternReadError, 0},
        TFileCase{"7 bytes of the pattern", TByteWriter().CharsWrite("Quorvan").Bytes(), nullptr,
                  &TFileHeaderCheckReturnCode::PatternReadError, 7},
        TFileCase{"the header begins beyond the end", ShippedHeaderBytes(),
                  [](TFileHeaderCheckOptions& o) { o.HeaderBeginsFrom = 100; },
                  &TFileHeaderCheckReturnCode::PatternReadError, 100},
        TFileCase{"the pattern in another letter case",
                  ShippedHeaderBytes([](TFileHeaderData& h) { h.Pattern[0] = 'q'; }), nullptr,
                  &TFileHeaderCheckReturnCode::PatternIncorrect, 8},
        TFileCase{"a zero fifth pattern byte ends the pattern early",
                  ShippedHeaderBytes([](TFileHeaderData& h) { h.Pattern[4] = 0; }), nullptr,
                  &TFileHeaderCheckReturnCode::PatternIncorrect, 8},
        TFileCase{"a wrong pattern that is not compared",
                  ShippedHeaderBytes([](TFileHeaderData& h) { std::memcpy(h.Pattern, "Elsewise", 8); }),
                  [](TFileHeaderCheckOptions& o) { o.PatternIgnore = true; }, &TFileHeaderCheckReturnCode::OK, 64},
        TFileCase{"11 bytes: the pattern and 3 bytes of the version",
                  TByteWriter().CharsWrite("Quorvane").CharsWrite(std::string_view("\1\0\0", 3)).Bytes(), nullptr,
                  &TFileHeaderCheckReturnCode::HeaderVersionReadError, 11},
        TFileCase{"8 bytes: the pattern and not a byte of the version", TByteWriter().CharsWrite("Quorvane").Bytes(),
                  nullptr, &TFileHeaderCheckReturnCode::HeaderVersionReadError, 8},
        TFileCase{"header version 2", ShippedHeaderBytes([](TFileHeaderData& h) { h.ProgramInfoHeaderVersion = 2; }),
                  nullptr, &TFileHeaderCheckReturnCode::HeaderVersionUnknown, 12},
        TFileCase{"header version 2 is compared also when the pattern is not",
                  ShippedHeaderBytes([](TFileHeaderData& h) {
                    // Version 2 has to be reported although the pattern is wrong too: with
                    // PatternIgnore set the pattern is read but not compared, and the check stops
                    // after the version at 12.
                    h.ProgramInfoHeaderVersion = 2;
                    h.Pattern[0] = 'X';
                  }),
                  [](TFileHeaderCheckOptions& o) { o.PatternIgnore = true; },
                  &TFileHeaderCheckReturnCode::HeaderVersionUnknown, 12},
        TFileCase{"30 bytes with a right pattern and version: too small, tested after them",
                  TByteWriter().BytesWrite(PatternAndVersion).BytesWrite(std::vector<std::uint8_t>(18, 0)).Bytes(),
                  nullptr, &TFileHeaderCheckReturnCode::StreamTooSmall, 0},
        TFileCase{
            "a header at 100 of a 164-byte file",
            TByteWriter().BytesWrite(std::vector<std::uint8_t>(100, 0xEE)).BytesWrite(ShippedHeaderBytes()).Bytes(),
            [](TFileHeaderCheckOptions& o) { o.HeaderBeginsFrom = 100; }, &TFileHeaderCheckReturnCode::OK, 164},
        TFileCase{
            "a header at 100 of a 163-byte file",
            Cut(TByteWriter().BytesWrite(std::vector<std::uint8_t>(100, 0xEE)).BytesWrite(ShippedHeaderBytes()).Bytes(),
                163),
            [](TFileHeaderCheckOptions& o) { o.HeaderBeginsFrom = 100; }, &TFileHeaderCheckReturnCode::StreamTooSmall,
            100},
        TFileCase{"the file shrinks to 12 bytes while it is checked", ShippedHeaderBytes(), nullptr,
                  &TFileHeaderCheckReturnCode::HeaderReadError, 12, 12},
        TFileCase{"another product code",
                  ShippedHeaderBytes([](TFileHeaderData& h) { h.QuorvaneProductCode[11] = '2'; }), nullptr,
                  &TFileHeaderCheckReturnCode::QuorvaneProductCodeIncorrect, 64},
        TFileCase{"the product code in another letter case", ShippedHeaderBytes([](TFileHeaderData& h) {
                    std::memcpy(h.QuorvaneProductCode, "vlmt2015prd1", 12);
                  }),
                  nullptr, &TFileHeaderCheckReturnCode::QuorvaneProductCodeIncorrect, 64},
        TFileCase{"another product code that is not compared",
                  ShippedHeaderBytes([](TFileHeaderData& h) { h.QuorvaneProductCode[11] = '2'; }),
                  [](TFileHeaderCheckOptions& o) { o.QuorvaneProductCodeIgnore = true; },
                  &TFileHeaderCheckReturnCode::OK, 64},
        TFileCase{"another program code",
                  ShippedHeaderBytes([](TFileHeaderData& h) { h.QuorvaneProgramCode[0] = 'X'; }), nullptr,
                  &TFileHeaderCheckReturnCode::QuorvaneProgramCodeIncorrect, 64},
        TFileCase{"another binary code", ShippedHeaderBytes([](TFileHeaderData& h) { h.QuorvaneBinaryCode[0] = 'X'; }),
                  nullptr, &TFileHeaderCheckReturnCode::QuorvaneBinaryCodeIncorrect, 64},
        TFileCase{"binary code and Main differ: the code is tested first", ShippedHeaderBytes([](TFileHeaderData& h) {
                    // Both fields are wrong and AllCompared makes both count, so the result shows
                    // the order: codes before program versions.
                    h.QuorvaneBinaryCode[0] = 'X';
                    h.ProgramVersionMain = 9;
                  }),
                  AllCompared, &TFileHeaderCheckReturnCode::QuorvaneBinaryCodeIncorrect, 64},
        TFileCase{"another program version passes the default options", ShippedHeaderBytes([](TFileHeaderData& h) {
                    h.ProgramVersionMain = 9;
                    h.ProgramVersionFourth = 9;
                  }),
                  nullptr, &TFileHeaderCheckReturnCode::OK, 64},
        TFileCase{"Main differs", ShippedHeaderBytes([](TFileHeaderData& h) { h.ProgramVersionMain = 9; }), AllCompared,
                  &TFileHeaderCheckReturnCode::ProgramVersionMainIncorrect, 64},
        TFileCase{"Second differs", ShippedHeaderBytes([](TFileHeaderData& h) { h.ProgramVersionSecond = 9; }),
                  AllCompared, &TFileHeaderCheckReturnCode::ProgramVersionSecondIncorrect, 64},
        TFileCase{"Third differs", ShippedHeaderBytes([](TFileHeaderData& h) { h.ProgramVersionThird = 9; }),
                  AllCompared, &TFileHeaderCheckReturnCode::ProgramVersionThirdIncorrect, 64},
        TFileCase{"Fourth differs", ShippedHeaderBytes([](TFileHeaderData& h) { h.ProgramVersionFourth = 9; }),
                  AllCompared, &TFileHeaderCheckReturnCode::ProgramVersionFourthIncorrect, 64},
        TFileCase{"Fourth differs but only its comparison is off",
                  ShippedHeaderBytes([](TFileHeaderData& h) { h.ProgramVersionFourth = 9; }),
                  [](TFileHeaderCheckOptions& o) {
                    // AllCompared clears this flag as well, so it has to run before the flag is
                    // set.
                    AllCompared(o);
                    o.ProgramVersionFourthIgnore = true;
                  },
                  &TFileHeaderCheckReturnCode::OK, 64}));

TEST(FileHeaderCheckStreamTest, NegativeStartIsRefusedWithoutTouchingTheStream) {
  TProgramInfo info;
  TMemoryStream stream(HeaderBytes(info.FileHeader()));
  // A position that is neither 0 nor the end of a step, so a seek back to the beginning or a read
  // would show in the last expectation.
  ASSERT_TRUE(stream.Seek(5));
  TFileHeaderCheckOptions options = info.FileHeaderCheckOptionsDefault();
  options.HeaderBeginsFrom = -1;
  std::uint32_t resultCode = 0xFFFFFFFF;
  EXPECT_FALSE(info.FileHeaderCheck(stream, options, resultCode));
  EXPECT_EQ(resultCode, info.FileHeaderCheckReturnCode().PatternReadError);
  EXPECT_EQ(stream.Position(), 5);
}

class FileHeaderCheckFailingStreamTest : public testing::TestWithParam<std::int64_t> {};

// The stream fails from the given offset on: inside the pattern, the header version, or the rest.
TEST_P(FileHeaderCheckFailingStreamTest, StreamErrorIsUnknownError) {
  TProgramInfo info;
  TStreamFailingAtOffset stream(HeaderBytes(info.FileHeader()), GetParam());
  std::uint32_t resultCode = 0xFFFFFFFF;
  // The failure must come back as a code: an exception leaving the check would fail the test. It
  // is also kept apart from the read-error codes, which stand for a file that ends too soon.
  EXPECT_FALSE(info.FileHeaderCheck(stream, info.FileHeaderCheckOptionsDefault(), resultCode));
  EXPECT_EQ(resultCode, info.FileHeaderCheckReturnCode().UnknownError) << "fails from offset " << GetParam();
}

// 0 fails the pattern read and 9 the header version at 8 to 11. 40 lies in the binary code at 36
// to 47, and 63 is the last byte, part of ProgramVersionFourth: the default options do not compare
// that number, yet its bytes are read.
INSTANTIATE_TEST_SUITE_P(Offsets, FileHeaderCheckFailingStreamTest, testing::Values(0, 9, 40, 63));

// A caller's stream whose seek fails: the check reads nothing after it.
class TSeekFailingStream : public TMemoryStream {
 public:
  explicit TSeekFailingStream(std::vector<std::uint8_t> bytes) : TMemoryStream(std::move(bytes)) {}
  bool Seek(std::int64_t) override { return false; }
  std::int64_t Read(void* buffer, std::int64_t count) override {
    // Counted before the read is passed on, so an attempt that gives no bytes counts too.
    ++Reads;
    return TMemoryStream::Read(buffer, count);
  }
  int Reads = 0;
};

TEST(FileHeaderCheckStreamTest, AFailingSeekIsUnknownError) {
  TProgramInfo info;
  // The bytes are a right header, so a check that ignored the refused seek and read on could still
  // end in OK.
  TSeekFailingStream stream(HeaderBytes(info.FileHeader()));
  std::uint32_t resultCode = 0xFFFFFFFF;
  EXPECT_FALSE(info.FileHeaderCheck(stream, info.FileHeaderCheckOptionsDefault(), resultCode));
  EXPECT_EQ(resultCode, info.FileHeaderCheckReturnCode().UnknownError);
  EXPECT_EQ(stream.Reads, 0);
}

}  // namespace
