// The streams and the length-prefixed string reader that every loader shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/RefString.h"
#include "stream/FileStream.h"
#include "stream/MemoryStream.h"
#include "stream/ResourceStream.h"
#include "stream/StreamStringRead.h"
#include "stream/StreamValueRead.h"
#include "tests/support/AllocationFailure.h"
#include "tests/support/FailingStreams.h"
#include "tests/support/RefStringPrint.h"

namespace {

// Pins down how the streams move and report short reads, how the string reader treats lengths it
// cannot accept, and how strings share or keep their units. A stored string is an 8-byte
// little-endian count of bytes, not of units, followed by UTF-16 units, and the helpers build such
// input by hand: a length of 4 becomes 04 and seven zero bytes. Special streams that fail, deliver
// too little or claim an enormous size drive the reader into its rarer paths. Where a test
// promises that no memory is needed, it compares the allocation count before and after.
std::vector<std::uint8_t> LengthBytes(std::int64_t length) {
  std::vector<std::uint8_t> bytes;
  for (int index = 0; index < 8; ++index)
    bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(length) >> (8 * index)));
  return bytes;
}

// Takes the first part by value, so it can be extended and returned while the caller's vector
// stays as it was.
std::vector<std::uint8_t> Concat(std::vector<std::uint8_t> first, const std::vector<std::uint8_t>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Seeking beyond the end is allowed and makes Remaining negative: 3 bytes at position 10 leave -7.
// Seeking below zero is refused and leaves the position at 10.
TEST(MemoryStreamTest, ShortReadAtTheEndAndSeekPastIt) {
  TMemoryStream stream({1, 2, 3});
  std::uint8_t buffer[8] = {};
  EXPECT_EQ(stream.Read(buffer, 2), 2);
  EXPECT_EQ(stream.Read(buffer, 8), 1);
  EXPECT_EQ(buffer[0], 3);
  EXPECT_EQ(stream.Position(), 3);
  EXPECT_TRUE(stream.Seek(10));
  EXPECT_EQ(stream.Read(buffer, 8), 0);
  EXPECT_EQ(stream.Remaining(), -7);
  EXPECT_FALSE(stream.Seek(-1));
  EXPECT_EQ(stream.Position(), 10);
  // A count of 0 or less reads nothing, and the start is a position like any other.
  EXPECT_TRUE(stream.Seek(0));
  EXPECT_EQ(stream.Read(buffer, 0), 0);
  EXPECT_EQ(stream.Read(buffer, -1), 0);
  EXPECT_EQ(stream.Position(), 0);
  EXPECT_EQ(stream.Read(buffer, 1), 1);
  EXPECT_EQ(buffer[0], 1);
}

TEST(StreamValueReadTest, PartialBytesBecomeLowOrderBytes) {
  TMemoryStream stream({0x11, 0x22});
  // Every byte starts out non-zero to show which ones are overwritten. The two bytes 11 22 replace
  // the low-order CC DD, giving 0xAABB2211, and the high half keeps its old value. A caller must
  // therefore check the returned count before using the number.
  std::uint32_t value = 0xAABBCCDD;
  EXPECT_EQ(StreamValueRead(stream, value), 2);
  EXPECT_EQ(value, 0xAABB2211u);
  EXPECT_EQ(StreamValueRead(stream, value), 0);
  EXPECT_EQ(value, 0xAABB2211u);
}

// One input with the outcome expected of both reader forms. positionAfter counts from the start of
// the string's length field, and reason labels the failure message.
struct TStringCase {
  const char* reason;
  std::vector<std::uint8_t> bytes;
  std::u16string expected;
  std::int64_t positionAfter;
  TStreamStringRefusal refusal;
};

class StreamStringReadTest : public testing::TestWithParam<TStringCase> {};

// Both forms read alike; the second also says why it refused, which lctool dump reports.
TEST_P(StreamStringReadTest, ReadsOrRefuses) {
  const TStringCase& row = GetParam();
  TMemoryStream stream(row.bytes);
  // Starts with text in it, so that the cases expecting an empty string prove that a refused
  // length clears the old contents.
  TUnicodeString text(u"left over");
  EXPECT_TRUE(StreamStringRead(stream, text)) << row.reason;
  EXPECT_EQ(text, row.expected) << row.reason;
  EXPECT_EQ(stream.Position(), row.positionAfter) << row.reason;

  // One byte in front makes the string start at 1, which tells stream positions from counts within
  // the string. Offset is the place of the length field in the stream, while Remaining counts from
  // that place on and so leaves the extra byte out.
  TMemoryStream again(Concat({0xEE}, row.bytes));
  ASSERT_TRUE(again.Seek(1));
  TStreamStringField field;
  EXPECT_TRUE(StreamStringRead(again, text, field)) << row.reason;
  EXPECT_EQ(text, row.expected) << row.reason;
  EXPECT_EQ(again.Position(), row.positionAfter + 1) << row.reason;
  EXPECT_EQ(field.Refusal, row.refusal) << row.reason;
  EXPECT_EQ(field.Offset, 1) << row.reason;
  EXPECT_EQ(field.Remaining, static_cast<std::int64_t>(row.bytes.size())) << row.reason;
}

// In the first case the reader stops at 12, 8 for the length and 4 for the units, and leaves the
// trailing 0xFF alone. A refused length is itself consumed, so the position is 8; only a cut
// length leaves it at 0. A length of -2 is even, so it reaches the negative refusal and not the
// odd one.
INSTANTIATE_TEST_SUITE_P(
    Cases, StreamStringReadTest,
    testing::Values(
        TStringCase{"two code units", Concat(LengthBytes(4), {'O', 0, 'K', 0, 0xFF}), u"OK", 12,
                    TStreamStringRefusal::None},
        TStringCase{"the empty string", LengthBytes(0), u"", 8, TStreamStringRefusal::None},
        TStringCase{"a zero code unit is a character", Concat(LengthBytes(2), {0, 0}), std::u16string(1, u'\0'), 10,
                    TStreamStringRefusal::None},
        TStringCase{
            "fewer than 8 bytes: nothing consumed", {4, 0, 0, 0, 0, 0, 0}, u"", 0, TStreamStringRefusal::LengthCut},
        TStringCase{"odd length: only the length consumed", Concat(LengthBytes(3), {'A', 0, 'B', 0}), u"", 8,
                    TStreamStringRefusal::LengthOdd},
        TStringCase{"length beyond the data", Concat(LengthBytes(6), {'A', 0, 'B', 0}), u"", 8,
                    TStreamStringRefusal::LengthBeyondData},
        TStringCase{"negative length, no allocation", Concat(LengthBytes(-2), {'A', 0}), u"", 8,
                    TStreamStringRefusal::LengthNegative},
        TStringCase{"2^62 must not allocate", Concat(LengthBytes(std::int64_t{1} << 62), {'A', 0}), u"", 8,
                    TStreamStringRefusal::LengthBeyondData}));

// A stream that fails is reported, unlike a refused length, and leaves the text as it was.
TEST(StreamStringReadTest, AFailingStreamGivesFalseAndLeavesTheText) {
  const std::vector<std::uint8_t> bytes = Concat(LengthBytes(4), {'O', 0, 'K', 0});
  // Read 1 fetches the length and read 2 the units, so the text must survive a failure at either
  // step.
  for (int failingRead : {1, 2}) {
    TStreamFailingAtRead stream(bytes, failingRead);
    TUnicodeString text(u"left over");
    EXPECT_FALSE(StreamStringRead(stream, text)) << "read " << failingRead;
    EXPECT_EQ(text, u"left over") << "read " << failingRead;
  }
}

// A stream that delivers fewer bytes of the length than it holds: the length is cut short, as when
// fewer than 8 bytes remain, and the reader goes on from where the delivered bytes end.
TEST(StreamStringReadTest, ALengthDeliveredShortIsCutNotFailed) {
  const std::vector<std::uint8_t> bytes = Concat(LengthBytes(4), {'O', 0, 'K', 0});
  // No byte of the length, a part of it, and one byte short of all 8.
  for (const std::int64_t limit : {0, 3, 7}) {
    TStreamShortReads stream(bytes, limit);
    TUnicodeString text(u"left over");
    TStreamStringField field;
    EXPECT_TRUE(StreamStringRead(stream, text, field)) << limit;
    EXPECT_EQ(text, u"") << limit;
    EXPECT_EQ(field.Refusal, TStreamStringRefusal::LengthCut) << limit;
    EXPECT_EQ(stream.Position(), limit) << limit;
  }
}

// A stream larger than the process can address, as a file can be: its bytes, then zeros.
class TStreamBeyondMemory : public TStream {
 public:
  explicit TStreamBeyondMemory(std::vector<std::uint8_t> bytes) : Bytes(std::move(bytes)) {}
  // 2^40 bytes, far more than the vector holds, so that a huge length can still lie within the
  // stream.
  std::int64_t Size() const override { return std::int64_t{1} << 40; }
  std::int64_t Position() const override { return Offset; }
  bool Seek(std::int64_t position) override {
    Offset = position;
    return position >= 0;
  }
  // Delivers the full count each time, with zeros once the real bytes run out, so this stream
  // never causes a short read.
  std::int64_t Read(void* buffer, std::int64_t count) override {
    auto* out = static_cast<std::uint8_t*>(buffer);
    for (std::int64_t index = 0; index < count; ++index, ++Offset)
      out[index] = Offset < static_cast<std::int64_t>(Bytes.size()) ? Bytes[Offset] : 0;
    return count;
  }

 private:
  std::vector<std::uint8_t> Bytes;
  std::int64_t Offset = 0;
};

// A length within the stream but beyond what the (32-bit) process can hold is refused before
// anything is allocated, and reading goes on after the length.
TEST(StreamStringReadTest, ALengthBeyondTheProcessIsRefusedNotAllocated) {
  // 2^32 bytes fit into the stream's 2^40, so the length passes the check against the data and has
  // to be refused for its size in memory. It is also one more than a 32-bit size can express.
  TStreamBeyondMemory stream(LengthBytes(std::int64_t{1} << 32));
  TUnicodeString text(u"left over");
  TStreamStringField field;
  // Taken after the stream and the text are built, so only what the reader allocates would show.
  const long before = AllocationCount();
  EXPECT_TRUE(StreamStringRead(stream, text, field));
  EXPECT_EQ(AllocationCount(), before);
  EXPECT_EQ(field.Refusal, TStreamStringRefusal::LengthBeyondMemory);
  EXPECT_EQ(text, u"");
  EXPECT_EQ(stream.Position(), 8);
}

// A long string's copies share its units, so that copying an entry or a record needs no memory;
// the units are writable only while one string holds them. Shortened far enough, a string keeps
// its units in itself.
TEST(RefStringTest, CopiesShareAndOnlyAnUnsharedStringIsWritable) {
  const std::u16string_view text = u"a long enough text";
  TUnicodeString original;
  // Makes room for 18 units and returns the place to write them, or null without memory, hence the
  // ASSERT before the copy.
  char16_t* units = original.UnitsAllocate(text.size());
  ASSERT_NE(units, nullptr);
  std::copy(text.begin(), text.end(), units);
  EXPECT_EQ(original.UnitsWritable(), units);
  const long before = AllocationCount();
  TUnicodeString copy = original;
  EXPECT_EQ(AllocationCount(), before);
  EXPECT_EQ(copy.data(), original.data());
  EXPECT_EQ(original.UnitsWritable(), nullptr) << "shared";
  // Has no effect while the copy holds the same units; otherwise the copy's text would be cut as
  // well.
  original.Shorten(1);
  EXPECT_EQ(copy, text) << "a shared string cannot be shortened";
  // Gives up the copy's share. The original is then the only holder and can be written again, in
  // the same block as before.
  copy.Clear();
  ASSERT_EQ(original.UnitsWritable(), units);
  // Cuts the 18 units to 13 in place. The space that stood at index 13 becomes the terminating
  // zero.
  original.Shorten(13);
  EXPECT_EQ(original, u"a long enough");
  EXPECT_EQ(original.data()[13], u'\0') << "zero-terminated after shortening";
  // Two units fit inside the string object, so it leaves the shared block and pointers taken from
  // data() before this call no longer point at its text.
  original.Shorten(2);
  EXPECT_EQ(original, u"a ");
  EXPECT_NE(original.data(), units) << "a short string keeps its units in itself";
  EXPECT_EQ(original.data()[2], u'\0');
  EXPECT_EQ(TUnicodeString().data()[0], u'\0') << "the empty string is zero-terminated too";
}

TEST(RefStringTest, ShortStringsAndLiteralsNeedNoMemory) {
  // constinit has both literals built at compile time, so creating them cannot add to the count,
  // and being static they outlive every string that refers to them.
  static constinit const auto longWord = TUnicodeString::Literal(u"a literal longer than a short string");
  static constinit const auto shortWord = TUnicodeString::Literal(u"version");
  const long before = AllocationCount();
  TUnicodeString text = longWord;
  TUnicodeString copy = text;
  TUnicodeString shortText;
  // Four units are few enough to be kept inside the string object.
  EXPECT_TRUE(shortText.Assign(u"\u78BA\u5B9A\u6309\u9215"));
  TUnicodeString shortCopy = shortText;
  TUnicodeString literalShort = shortWord;
  EXPECT_EQ(AllocationCount(), before);
  EXPECT_EQ(copy, u"a literal longer than a short string");
  // Null here keeps anyone from writing through one string into the constant that the others read.
  EXPECT_EQ(copy.UnitsWritable(), nullptr) << "a literal is shared by every string that holds it";
  EXPECT_EQ(shortCopy, u"\u78BA\u5B9A\u6309\u9215");
  // Short strings do not share: each holds its own units, so the addresses differ although the
  // texts are equal.
  EXPECT_NE(shortCopy.data(), shortText.data());
  EXPECT_EQ(literalShort, u"version");
}

TEST(RefStringTest, AnAssignmentWithoutMemoryLeavesTheStringAsItWas) {
  TUnicodeString text(u"before the assignment");
  // Makes allocations fail from the first one on, so both calls below run without memory. It is
  // disarmed before the checks, because the test framework may allocate when it reports.
  AllocationFailureArm(0, TAllocationFailure::FromThenOn);
  const bool assigned = text.Assign(u"after the assignment");
  char16_t* allocated = text.UnitsAllocate(40);
  AllocationFailureDisarm();
  EXPECT_FALSE(assigned);
  EXPECT_EQ(allocated, nullptr);
  EXPECT_EQ(text, u"before the assignment");
  // A string assigned from its own units keeps them through the copy.
  EXPECT_TRUE(text.Assign(text.View().substr(7)));
  EXPECT_EQ(text, u"the assignment");
}

TEST(ResourceStreamTest, OpensOwnResourceInAnyLetterCase) {
  TResourceStream stream(u"FixtureBytes");
  ASSERT_EQ(stream.Size(), 5);
  char buffer[5] = {};
  EXPECT_EQ(stream.Read(buffer, 5), 5);
  EXPECT_EQ(std::string(buffer, 5), "lclib");
  EXPECT_TRUE(stream.Found());
  // A name that is not there, or an empty one, opens as a stream of size 0. Only Found tells it
  // from a resource that is really empty.
  for (const char16_t* missing : {u"NoSuchResource", u""}) {
    TResourceStream none(missing);
    EXPECT_FALSE(none.Found());
    EXPECT_EQ(none.Size(), 0);
  }
}

TEST(FileStreamTest, ReadsAFileAndRefusesAMissingOne) {
  const auto path = std::filesystem::temp_directory_path() / "lclib-file-stream-test.bin";
  { std::ofstream(path, std::ios::binary) << "abcdef"; }
  {
    // The stream lives in its own block so that the file is closed before it is removed below;
    // Windows can refuse to delete an open file.
    TFileStream stream(path);
    EXPECT_TRUE(stream.Opened());
    EXPECT_EQ(stream.Size(), 6);
    ASSERT_TRUE(stream.Seek(4));
    char buffer[8] = {};
    // Position 4 of 6 leaves two bytes, so a request for 8 returns 2.
    EXPECT_EQ(stream.Read(buffer, 8), 2);
    EXPECT_EQ(std::string(buffer, 2), "ef");
    ASSERT_TRUE(stream.Seek(100));
    EXPECT_EQ(stream.Read(buffer, 8), 0);
    ASSERT_TRUE(stream.Seek(0));
    EXPECT_EQ(stream.Read(buffer, 1), 1);
    EXPECT_EQ(buffer[0], 'a');
  }
  std::filesystem::remove(path);
  TFileStream missing(path);
  EXPECT_FALSE(missing.Opened());
  char byte = 0;
  // A file that never opened gives a negative count, which a caller can tell from the 0 read at
  // the end of an open one.
  EXPECT_LT(missing.Read(&byte, 1), 0);
  EXPECT_FALSE(missing.Seek(0));
}

}  // namespace
