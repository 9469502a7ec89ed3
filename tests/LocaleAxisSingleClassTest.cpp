// The locale string store: list order and links, the search cursor, lookups, loading, memory exhaustion.
#include "string_store/LocaleAxisSingleClass.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "base/TextPointKey.h"
#include "stream/MemoryStream.h"
#include "tests/support/AllocationFailure.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/FailingStreams.h"
#include "tests/support/LocaleAxisSingleInspector.h"

namespace {

// Compares the link pointers as well as the data. Two snapshots are equal only if the same
// neighbours are linked at the same addresses, so a node that was relinked shows up even when the
// texts agree.
bool NodesEqual(const std::vector<TMemoryNode>& left, const std::vector<TMemoryNode>& right) {
  if (left.size() != right.size()) return false;
  for (std::size_t index = 0; index < left.size(); ++index)
    if (!(left[index].Data == right[index].Data) || left[index].Next != right[index].Next ||
        left[index].Previous != right[index].Previous)
      return false;
  return true;
}

using TBytes = std::vector<std::uint8_t>;

// A well-formed record: its record size, the 64-bit identifier, the text point and the text.
TBytes RecordBytes(std::uint64_t identifier, const std::u16string& textPoint, const std::u16string& text) {
  // The writer puts the record size in front. Tests that need a wrong size or a wrong length write
  // the fields one by one instead.
  return TByteWriter().RecordWrite(identifier, textPoint, text).Bytes();
}

// Keys longer than the strings' inline buffer, so that copying them really allocates.
const std::u16string LongTextPoint = u"Options - Advanced - Network proxy address label";
const std::u16string LongText = u"\u4ee3\u7406\u4f3a\u670d\u5668\u4f4d\u5740\u8207\u9023\u63a5\u57e0";

TEST(LocaleAxisSingleTest, NewStoreHoldsOnlyTheHeadNode) {
  TLocaleAxisSingle store;
  TLocaleAxisSingleInspector inspector(store);
  EXPECT_TRUE(inspector.Entries().empty());
  // The head node is there from the start but carries no entry, so an empty list is a head without
  // a successor.
  EXPECT_EQ(inspector.Head()->Next, nullptr);
  // -1 stands for a null cursor. 0 would be the head node.
  EXPECT_EQ(inspector.CursorIndex(), -1);
  EXPECT_FALSE(store.LoadedFromStream());
  EXPECT_TRUE(store.LoadedFromResourceName().empty());
  // Filled beforehand, so that the check below proves that a miss clears all three fields and
  // doesn't merely leave them alone.
  TLocaleStringData data{5, u"x", u"y"};
  EXPECT_FALSE(store.LocaleDataGetTry(u"About - OK button", data));
  EXPECT_EQ(data, TLocaleStringData{});
  EXPECT_TRUE(store.LocaleStringGet(331).empty());
}

// One order of adding and the list it must produce. `added` has the keys as a caller writes them,
// `listed` has them upper-cased, as the store keeps them.
struct TInsertCase {
  const char* reason;
  std::vector<TLocaleStringData> added;
  std::vector<TLocaleStringData> listed;
};

// GoogleTest finds this by the argument's type and prints the reason where it would otherwise dump
// the row's bytes. It has to stay in the namespace of the row type.
void PrintTo(const TInsertCase& row, std::ostream* out) { *out << row.reason; }

class LocaleAxisSingleInsertTest : public testing::TestWithParam<TInsertCase> {};

TEST_P(LocaleAxisSingleInsertTest, ListsInKeyOrderWithConsistentLinks) {
  const TInsertCase& row = GetParam();
  TLocaleAxisSingle store;
  for (const TLocaleStringData& entry : row.added) EXPECT_TRUE(store.LocaleDataAddTry(entry)) << row.reason;
  EXPECT_EQ(TLocaleAxisSingleInspector(store).Entries(), row.listed) << row.reason;
}

// An equal key goes in front of the first equal node, unless that node is the last of the list;
// then it goes behind it. So X2 lands after X1, which is last at that time, while X3 meets X1 with
// X2 behind it and goes in front: X3, X1, X2. Key order is by unsigned code unit: 0xE000 is
// greater than Z, 0x005A, but as a signed number it would be negative and sort first.
INSTANTIATE_TEST_SUITE_P(
    Orders, LocaleAxisSingleInsertTest,
    testing::Values(TInsertCase{"mixed order is sorted by key",
                                {{1, u"b", u"1"}, {2, u"c", u"2"}, {3, u"a", u"3"}},
                                {{3, u"A", u"3"}, {1, u"B", u"1"}, {2, u"C", u"2"}}},
                    TInsertCase{"descending order is sorted by key",
                                {{1, u"c", u"1"}, {2, u"b", u"2"}, {3, u"a", u"3"}},
                                {{3, u"A", u"3"}, {2, u"B", u"2"}, {1, u"C", u"1"}}},
                    TInsertCase{"keys differing only in case: both kept, the later one after",
                                {{1, u"abc", u"1"}, {2, u"ABC", u"2"}},
                                {{1, u"ABC", u"1"}, {2, u"ABC", u"2"}}},
                    TInsertCase{"three equal keys X1, X2, X3 end up X3, X1, X2",
                                {{1, u"x", u"X1"}, {2, u"x", u"X2"}, {3, u"X", u"X3"}},
                                {{3, u"X", u"X3"}, {1, u"X", u"X1"}, {2, u"X", u"X2"}}},
                    TInsertCase{"a key equal to the last one behind a smaller one goes after the last",
                                {{1, u"a", u"1"}, {2, u"b", u"2"}, {3, u"b", u"3"}},
                                {{1, u"A", u"1"}, {2, u"B", u"2"}, {3, u"B", u"3"}}},
                    TInsertCase{"an equal key before the last node goes before the first equal one",
                                {{1, u"b", u"1"}, {2, u"c", u"2"}, {3, u"b", u"3"}},
                                {{3, u"B", u"3"}, {1, u"B", u"1"}, {2, u"C", u"2"}}},
                    TInsertCase{"an empty text point goes directly after the head node",
                                {{1, u"a", u"1"}, {2, u"b", u"2"}, {3, u"", u"3"}},
                                {{3, u"", u"3"}, {1, u"A", u"1"}, {2, u"B", u"2"}}},
                    TInsertCase{"a proper prefix sorts first",
                                {{1, u"about - ok", u"1"}, {2, u"about", u"2"}},
                                {{2, u"ABOUT", u"2"}, {1, u"ABOUT - OK", u"1"}}},
                    TInsertCase{"code units compare as unsigned 16-bit numbers",
                                {{1, u"\uE000", u"1"}, {2, u"z", u"2"}},
                                {{2, u"Z", u"2"}, {1, u"\uE000", u"1"}}},
                    TInsertCase{"identifier 0 and a duplicate identifier are accepted",
                                {{0, u"a", u"1"}, {7, u"b", u"2"}, {7, u"c", u"3"}},
                                {{0, u"A", u"1"}, {7, u"B", u"2"}, {7, u"C", u"3"}}}));

// The key is upper-cased when it is added and again when it is looked up. The caller gets the
// stored form back, not the spelling it asked with.
TEST(LocaleAxisSingleTest, TextPointMatchesInAnyCaseAndComesBackUpperCased) {
  TLocaleAxisSingle store;
  store.LocaleDataAdd(331, u"About - OK button", u"\u78ba\u5b9a");
  const TLocaleStringData expected{331, u"ABOUT - OK BUTTON", u"\u78ba\u5b9a"};
  for (const char16_t* textPoint :
       {u"About - OK button", u"ABOUT - OK BUTTON", u"about - ok button", u"aBOUT - ok Button"})
    EXPECT_EQ(store.LocaleDataGet(textPoint), expected);
}

TEST(LocaleAxisSingleTest, OutArgumentsAreEmptyAfterAMiss) {
  TLocaleAxisSingle store;
  store.LocaleDataAdd(1, u"a", u"text");
  // The third lookup passes the text point "a", which exists, and must miss all the same:
  // identifier 2 isn't zero, so it alone decides. The fourth passes 0 and is decided by the text
  // point.
  const std::vector<std::pair<const char*, std::function<bool(TLocaleStringData&)>>> dataLookups = {
      {"text point", [&](TLocaleStringData& data) { return store.LocaleDataGetTry(u"b", data); }},
      {"identifier", [&](TLocaleStringData& data) { return store.LocaleDataGetTry(2, data); }},
      {"auto, by identifier", [&](TLocaleStringData& data) { return store.LocaleDataGetAuto(2, u"a", data); }},
      {"auto, by text point", [&](TLocaleStringData& data) { return store.LocaleDataGetAuto(0, u"b", data); }},
  };
  for (const auto& [reason, lookup] : dataLookups) {
    // Old contents in each field show whether the miss really cleared them.
    TLocaleStringData data{9, u"old", u"old"};
    EXPECT_FALSE(lookup(data)) << reason;
    EXPECT_EQ(data, TLocaleStringData{}) << reason;
  }
  TUnicodeString text = u"old";
  EXPECT_FALSE(store.LocaleStringGetTry(u"b", text));
  EXPECT_TRUE(text.empty());
  text = u"old";
  EXPECT_FALSE(store.LocaleStringGetTry(2, text));
  EXPECT_TRUE(text.empty());
}

// The out-argument is cleared only after the key has been taken from it.
TEST(LocaleAxisSingleTest, TextPointMayBeTheOutArgumentItself) {
  TLocaleAxisSingle store;
  store.LocaleDataAdd(4, u"Main - Exit", u"exit");
  TLocaleStringData data{0, u"main - exit", u"old"};
  // The key is a member of the object that receives the result. Clearing the result first would
  // leave an empty key, which matches nothing, and the entry would be missed.
  EXPECT_TRUE(store.LocaleDataGetTry(data.TextPoint, data));
  EXPECT_EQ(data, (TLocaleStringData{4, u"MAIN - EXIT", u"exit"}));
  TUnicodeString text = u"main - exit";
  // The same rule for a plain string, where key and result are one variable.
  EXPECT_TRUE(store.LocaleStringGetTry(text, text));
  EXPECT_EQ(text, u"exit");
}

TEST(LocaleAxisSingleTest, IdentifierLookups) {
  TLocaleAxisSingle store;
  store.LocaleDataAdd(7, u"b", u"b7");
  store.LocaleDataAdd(7, u"a", u"a7");
  // Added without an identifier, the entry carries 0. A lookup of identifier 0 must not return it.
  store.LocaleDataAdd(u"c", u"c0");
  store.LocaleDataAdd(8, u"", u"empty");
  EXPECT_EQ(store.LocaleStringGet(7), u"a7") << "the first in key order, not in order of adding";
  EXPECT_TRUE(store.LocaleStringGet(0).empty()) << "0 matches nothing, though entries carry it";
  EXPECT_EQ(store.LocaleStringGet(8), u"empty") << "an empty text point is found by identifier";
  EXPECT_TRUE(store.LocaleStringGet(u"").empty()) << "but never by the empty text point";
  TLocaleStringData data;
  EXPECT_TRUE(store.LocaleDataGetAuto(0, u"C", data)) << "an entry added without identifier, by text point";
  EXPECT_EQ(data, (TLocaleStringData{0, u"C", u"c0"}));
  EXPECT_FALSE(store.LocaleDataGetAuto(9, u"c", data)) << "a missing identifier is the result; no text point fallback";
  EXPECT_TRUE(store.LocaleDataGetAuto(8, u"c", data));
  EXPECT_EQ(data.Text, u"empty") << "a non-zero identifier ignores the text point";
  // The list is "", A, B, C, so C is node 4 with the head as 0. The lookups by identifier and by
  // the empty text point came before and after it and left the cursor there.
  EXPECT_EQ(TLocaleAxisSingleInspector(store).CursorIndex(), 4) << "only the lookup of \"c\" moved the cursor";
}

// Entries A, C, E; the cursor's place: 0 head, 1 A, 2 C, 3 E, -1 null.
struct TCursorCase {
  const char* reason;
  // Lookups made first, just to bring the cursor to its starting place.
  std::vector<std::u16string> before;
  std::u16string lookedUp;
  std::u16string found;  // the text of the entry found; empty for a miss
  int cursorAfter;
};

void PrintTo(const TCursorCase& row, std::ostream* out) { *out << row.reason; }

class LocaleAxisSingleCursorTest : public testing::TestWithParam<TCursorCase> {};

TEST_P(LocaleAxisSingleCursorTest, StopsWhereTheWalkEnds) {
  const TCursorCase& row = GetParam();
  TLocaleAxisSingle store;
  // Each key is also the entry's text, in lower case, so the text found tells which entry was
  // reached.
  for (const char16_t* key : {u"a", u"c", u"e"}) store.LocaleDataAdd(key, key);
  // The result is dropped on purpose, since some of these lookups miss. Only the cursor they leave
  // behind counts.
  for (const std::u16string& key : row.before) (void)store.LocaleStringGet(key);
  TUnicodeString text;
  EXPECT_EQ(store.LocaleStringGetTry(row.lookedUp, text), !row.found.empty()) << row.reason;
  EXPECT_EQ(text, row.found) << row.reason;
  EXPECT_EQ(TLocaleAxisSingleInspector(store).CursorIndex(), row.cursorAfter) << row.reason;
}

// With the cursor on E, a lookup of D steps back to C, the first smaller node, and stops there at
// 2. With it on C, a lookup of F passes E and runs off the end, which leaves null. The next walk
// can't start from null and begins at the head again.
INSTANTIATE_TEST_SUITE_P(
    Walks, LocaleAxisSingleCursorTest,
    testing::Values(TCursorCase{"forward hit from the head", {}, u"C", u"c", 2},
                    TCursorCase{"hit on the cursor's own node", {u"c"}, u"c", u"c", 2},
                    TCursorCase{"forward miss stops on the first greater node", {}, u"b", u"", 2},
                    TCursorCase{"forward miss past the last node leaves the cursor null", {u"c"}, u"f", u"", -1},
                    TCursorCase{"after a null cursor the walk starts again at the head", {u"f"}, u"a", u"a", 1},
                    TCursorCase{"backward hit", {u"e"}, u"a", u"a", 1},
                    TCursorCase{"backward miss stops on the first smaller node", {u"e"}, u"d", u"", 2},
                    TCursorCase{"backward miss below every key stops on the head", {u"e"}, u"0", u"", 0},
                    TCursorCase{"an empty text point misses and leaves the cursor", {u"c"}, u"", u"", 2}));

// The cursor's index is the key's position plus one, because the head is node 0.
TEST(LocaleAxisSingleTest, SortedLookupsMoveTheCursorOneNodeEach) {
  TLocaleAxisSingle store;
  const std::vector<std::u16string> keys = {u"A", u"B", u"C", u"D", u"E"};
  for (const std::u16string& key : keys) store.LocaleDataAdd(key, key);
  TLocaleAxisSingleInspector inspector(store);
  for (int index = 0; index < 5; ++index) {
    EXPECT_EQ(store.LocaleStringGet(keys[index]), keys[index]);
    EXPECT_EQ(inspector.CursorIndex(), index + 1) << "ascending";
  }
  // The cursor still stands on E from the loop above, so the first lookup hits its own node and
  // the others step back one at a time.
  for (int index = 4; index >= 0; --index) {
    EXPECT_EQ(store.LocaleStringGet(keys[index]), keys[index]);
    EXPECT_EQ(inspector.CursorIndex(), index + 1) << "descending";
  }
}

// The list is A, X1, X2, Z. A walk stops at the first equal node it meets, so the same key gives
// X1 from the front and X2 from behind. Which of two equal entries is returned therefore depends
// on the lookup made before.
TEST(LocaleAxisSingleTest, EqualKeysFoundByTheDirectionOfTheWalk) {
  TLocaleAxisSingle store;
  store.LocaleDataAdd(u"a", u"a");
  store.LocaleDataAdd(u"dup", u"X1");
  store.LocaleDataAdd(u"dup", u"X2");
  store.LocaleDataAdd(u"z", u"z");
  EXPECT_EQ(store.LocaleStringGet(u"dup"), u"X1") << "reached walking forward from the head";
  EXPECT_EQ(store.LocaleStringGet(u"z"), u"z");
  EXPECT_EQ(store.LocaleStringGet(u"dup"), u"X2") << "reached walking backward from a greater key";
}

// Each row loads into a store that held an entry before: every load starts from an empty store.
struct TLoadCase {
  // A std::string and not a literal, because some reasons are put together with a number.
  std::string reason;
  TBytes bytes;
  // The result of the load. False doesn't mean an empty store here: records read before a
  // malformed one are kept and listed in `entries`.
  bool loaded;
  std::vector<TLocaleStringData> entries;
};

void PrintTo(const TLoadCase& row, std::ostream* out) { *out << row.reason; }

class LocaleAxisSingleLoadTest : public testing::TestWithParam<TLoadCase> {};

TEST_P(LocaleAxisSingleLoadTest, LoadsWhatTheBytesHold) {
  const TLoadCase& row = GetParam();
  TLocaleAxisSingle store;
  // An entry that no row expects. If a load added to the store instead of starting afresh, it
  // would show up in each list.
  store.LocaleDataAdd(99, u"Old entry", u"old");
  TMemoryStream stream(row.bytes);
  EXPECT_EQ(store.LoadFromStream(stream), row.loaded);
  // The flag must agree with the result, so a load that stopped early doesn't count as loaded even
  // though entries were kept.
  EXPECT_EQ(store.LoadedFromStream(), row.loaded);
  EXPECT_TRUE(store.LoadedFromResourceName().empty());
  EXPECT_EQ(TLocaleAxisSingleInspector(store).Entries(), row.entries);
}

const std::u16string ExampleText = u"\u78ba\u5b9a";
// The record of identifier 331: record size 62, 70 bytes in all.
const TBytes ExampleRecord =
    TByteWriter().Int64Write(62).Int64Write(331).StringWrite(u"About - OK button").StringWrite(ExampleText).Bytes();
// What the example record must turn into: the text point upper-cased, the text untouched.
const TLocaleStringData ExampleEntry{331, u"ABOUT - OK BUTTON", ExampleText};

// The record size leaves out its own 8 bytes and counts 24 for the identifier and two lengths,
// plus both strings. For the example that is 24 + 34 + 4 = 62, and 70 with the size. String
// lengths are in bytes. The row with 24 + 2 + 2 + 1 claims 29 where 28 follow, which is one byte
// too many, so its record isn't read.
std::vector<TLoadCase> LoadCases() {
  std::vector<TLoadCase> cases = {
      {"an empty stream", {}, true, {}},
      {"the 70-byte example record", ExampleRecord, true, {ExampleEntry}},
      {"a record size beyond the bytes left stops before that record",
       TByteWriter()
           .BytesWrite(ExampleRecord)
           .Int64Write(24 + 2 + 2 + 1)
           .Int64Write(2)
           .StringWrite(u"b")
           .StringWrite(u"t")
           .Bytes(),
       false,
       {ExampleEntry}},
      {"a record size of 2^63 - 1 stops",
       TByteWriter().Int64Write(0x7FFFFFFFFFFFFFFF).Int64Write(1).Bytes(),
       false,
       {}},
      {"a negative record size is no stop: the fields are read one by one",
       TByteWriter().Int64Write(-1).Int64Write(5).StringWrite(u"a").StringWrite(u"t").Bytes(),
       true,
       {{5, u"A", u"t"}}},
      {"the identifier is the low 32 bits", RecordBytes(0x100000005, u"a", u"t"), true, {{5, u"A", u"t"}}},
      {"an odd text point length gives an empty text point; the next 8 bytes are the text's length",
       TByteWriter().Int64Write(24 + 4).Int64Write(9).Int64Write(3).StringWrite(u"Te").Bytes(),
       true,
       {{9, u"", u"Te"}}},
      {"a refused text does not stop the load: the bytes after its length start the next record",
       TByteWriter()
           .Int64Write(24 + 2)
           .Int64Write(1)
           .StringWrite(u"a")
           .Int64Write(std::int64_t{1} << 40)
           .BytesWrite(RecordBytes(2, u"b", u"t"))
           .Bytes(),
       true,
       {{1, u"A", u""}, {2, u"B", u"t"}}},
      {"a record size of 0 as the last 8 bytes: the fields after it are cut short, read as 0 and empty",
       TByteWriter().BytesWrite(ExampleRecord).Int64Write(0).Bytes(),
       true,
       {{0, u"", u""}, ExampleEntry}},
      {"records in mixed order are sorted",
       TByteWriter()
           .BytesWrite(RecordBytes(3, u"c", u"3"))
           .BytesWrite(RecordBytes(1, u"a", u"1"))
           .BytesWrite(RecordBytes(2, u"b", u"2"))
           .Bytes(),
       true,
       {{1, u"A", u"1"}, {2, u"B", u"2"}, {3, u"C", u"3"}}},
  };
  // Up to 7 bytes can't hold the 8-byte record size, so the load stops with the example kept. It
  // ends at 7 because 8 zero bytes are a complete size of 0, which the row above shows to load as
  // an empty entry.
  for (std::uint8_t trailing = 1; trailing <= 7; ++trailing) {
    TBytes bytes = ExampleRecord;
    bytes.insert(bytes.end(), trailing, 0);
    cases.push_back({std::to_string(trailing) + " bytes after the last record stop the load, keeping it",
                     bytes,
                     false,
                     {ExampleEntry}});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Records, LocaleAxisSingleLoadTest, testing::ValuesIn(LoadCases()));

// Long and short strings are mixed on purpose. The long ones need memory of their own, which gives
// the loads below more places where an allocation can fail.
const TBytes ThreeRecords = TByteWriter()
                                .BytesWrite(RecordBytes(1, LongTextPoint, LongText))
                                .BytesWrite(RecordBytes(2, u"b", u"t"))
                                .BytesWrite(RecordBytes(3, u"c", LongText))
                                .Bytes();

// A read that fails is treated more harshly than a malformed record: the records already taken in
// are dropped too, and the store ends up empty.
TEST(LocaleAxisSingleTest, EveryFailingReadEmptiesTheStore) {
  // With 0 no read fails. This pass only counts the reads, which sets the range of the loop below.
  TStreamFailingAtRead counting(ThreeRecords, 0);
  TLocaleAxisSingle store;
  ASSERT_TRUE(store.LoadFromStream(counting));
  for (int failingRead = 1; failingRead <= counting.Reads; ++failingRead) {
    TLocaleAxisSingle failing;
    // A new store for each round, with an entry that the failed load must remove as well.
    failing.LocaleDataAdd(99, u"Old entry", u"old");
    TStreamFailingAtRead stream(ThreeRecords, failingRead);
    EXPECT_FALSE(failing.LoadFromStream(stream)) << "read " << failingRead;
    EXPECT_FALSE(failing.LoadedFromStream());
    EXPECT_TRUE(TLocaleAxisSingleInspector(failing).Entries().empty()) << "read " << failingRead;
    EXPECT_EQ(TLocaleAxisSingleInspector(failing).CursorIndex(), -1);
  }
}

// Also where the add needs a new block of nodes: 256 entries fill the first one.
TEST(LocaleAxisSingleTest, EveryFailingAllocationOfAnAddLeavesTheListAsItWas) {
  // The key sorts between the first and the last entry added below, so a finished insert has a
  // neighbour on both sides. A half-done one would show in their links.
  const TLocaleStringData added{5, LongTextPoint, LongText};
  struct TAdd {
    const char* reason;
    std::function<bool(TLocaleAxisSingle&)> add;
    // The least number of allocations whose failure must make the add fail. It is compared with
    // "at least", so more are allowed.
    int allocations;  // besides a new block of nodes
  };
  const std::vector<TAdd> adds = {
      {"record: the key needs memory, the text is shared",
       [&](TLocaleAxisSingle& store) { return store.LocaleDataAddTry(added); }, 1},
      {"parts: the key and the text each need memory",
       [&](TLocaleAxisSingle& store) { return store.LocaleDataAddTry(5, LongTextPoint, LongText); }, 2},
  };
  // With 2 entries the new node fits into the first block. With 256 that block is full, and the
  // add has to get another one.
  for (const std::size_t before : {2, 256}) {
    for (const auto& [reason, add, allocations] : adds) {
      TLocaleAxisSingle store;
      store.LocaleDataAdd(1, u"Options - A very long first text point", LongText);
      // Fills the middle, so that together with the first and last entry the store holds exactly
      // `before` entries.
      for (std::size_t index = 2; index < before; ++index) store.LocaleDataAdd(9, u"Window", u"");
      store.LocaleDataAdd(2, u"Zoom - A very long last text point", LongText);
      TLocaleAxisSingleInspector inspector(store);
      int failing = 0;
      // Lets the first allocation fail, then the second and so on, until the add succeeds. The
      // same store serves all rounds, which works only because a failed add changes nothing.
      for (;; ++failing) {
        // Taken before the failure is armed, because copying the nodes needs memory itself.
        const std::vector<TMemoryNode> nodes = inspector.Nodes();
        AllocationFailureArm(failing, TAllocationFailure::Once);
        const bool addedOk = add(store);
        // Disarmed at once, so that a failure not yet used up can't hit the inspector or
        // GoogleTest.
        AllocationFailureDisarm();
        if (addedOk) break;
        EXPECT_TRUE(NodesEqual(inspector.Nodes(), nodes)) << reason << ", allocation " << failing;
      }
      // The loop ended at the first round that succeeded, so `failing` counts the allocations that
      // made the add fail. A full block must add one to it.
      EXPECT_GE(failing, allocations + (before == 256 ? 1 : 0)) << reason << ", and a new block of nodes";
      EXPECT_EQ(store.LocaleStringGet(5), LongText) << reason;
      // Exactly one more entry: the failed attempts left nothing behind in the list.
      EXPECT_EQ(inspector.Entries().size(), before + 1) << reason;
    }
  }
}

// Twenty records as well: the table of nodes grows in the middle of that load.
TEST(LocaleAxisSingleTest, EveryFailingAllocationOfALoadEmptiesTheStore) {
  // Each key is one letter longer than the one before, so no two are equal and the later ones
  // outgrow the strings' inline buffer.
  TByteWriter twenty;
  for (std::uint32_t id = 1; id <= 20; ++id)
    twenty.BytesWrite(RecordBytes(id, u"key " + std::u16string(id, u'x'), u"t"));
  for (const auto& [records, count] : {std::pair{ThreeRecords, 3u}, {twenty.Bytes(), 20u}}) {
    for (int failing = 0;; ++failing) {
      // A new store in each round, since a failed load throws away what the store held.
      TLocaleAxisSingle store;
      store.LocaleDataAdd(99, u"Old entry", u"old");
      TMemoryStream stream(records);
      AllocationFailureArm(failing, TAllocationFailure::Once);
      const bool loaded = store.LoadFromStream(stream);
      AllocationFailureDisarm();
      if (loaded) {
        // At least one round must have failed, or the test would have shown nothing about memory.
        EXPECT_GT(failing, 0);
        EXPECT_EQ(TLocaleAxisSingleInspector(store).Entries().size(), count);
        break;
      }
      // Neither the old entry nor the records read before the failure may be left.
      EXPECT_FALSE(store.LoadedFromStream()) << count << " records, allocation " << failing;
      EXPECT_TRUE(TLocaleAxisSingleInspector(store).Entries().empty()) << count << " records, allocation " << failing;
    }
  }
}

// The index beside the list runs out of memory at each of its allocations in turn, in a load and
// in the adds that grow its tables: lookups stay right, answered by walking the list.
TEST(LocaleAxisSingleTest, AnIndexThatRunsOutOfMemoryLeavesEveryLookupRight) {
  // Element 0 stays unused, so that an identifier is also the index of its text point.
  std::vector<std::u16string> textPoints(401);
  // The remainder and the quotient by 26 make each key unique. Identifier 27 gives 1 and 1, so
  // "Window B - item b". The mixed case means that a lookup with these strings has to normalize
  // them.
  for (std::uint32_t id = 1; id <= 400; ++id)
    textPoints[id] = u"Window " + std::u16string(1, u'A' + id % 26) + u" - item " + std::u16string(1, u'a' + id / 26);
  TByteWriter records;
  // Only the first 40 go into the stream. The second row adds 41 to 400 one by one, which makes
  // the tables grow outside a load.
  for (std::uint32_t id = 1; id <= 40; ++id) records.BytesWrite(RecordBytes(id, textPoints[id], u"t"));
  const TBytes loaded = records.Bytes();
  const struct {
    const char* reason;
    bool inLoad;  // the failure lands in the load, not in the adds after it
  } rows[] = {{"a load", true}, {"adds that grow the hash tables", false}};
  for (const auto& row : rows) {
    // -1: nothing fails, which counts the allocations of the work.
    long allocations = 0;
    int absorbed = 0;  // failures after which the work still succeeded: the index's own
    for (long failing = -1; failing < allocations; ++failing) {
      TLocaleAxisSingle store;
      TMemoryStream stream(loaded);
      // Does only the work that may fail, and measures it. The preparation stays outside, so that
      // a numbered failure can't land there.
      const auto work = [&](bool armed) {
        const long before = AllocationCount();
        if (armed) AllocationFailureArm(static_cast<int>(failing), TAllocationFailure::Once);
        bool succeeded = true;
        if (row.inLoad) {
          succeeded = store.LoadFromStream(stream);
        } else {
          // The add stands before `&& succeeded`, so it runs even after an earlier one failed. The
          // other way round, the first failure would skip the remaining adds and leave the store
          // nearly empty.
          for (std::uint32_t id = 41; id <= 400; ++id)
            succeeded = store.LocaleDataAddTry(id, textPoints[id], u"t") && succeeded;
        }
        AllocationFailureDisarm();
        // Taken from the counting round alone. A round with a failure may allocate a different
        // number of times.
        if (failing < 0) allocations = AllocationCount() - before;
        return succeeded;
      };
      if (!row.inLoad) {
        // Has to succeed before anything is armed, because this row is about the adds that follow.
        ASSERT_TRUE(store.LoadFromStream(stream));
      }
      const bool succeeded = work(failing >= 0);
      // The list may be short after a failure: a failed load leaves nothing and a failed add
      // leaves out its entry. The checks below therefore go by what the store holds and not by
      // what was offered.
      const std::vector<TLocaleStringData> entries = TLocaleAxisSingleInspector(store).Entries();
      // What the store holds, it finds, by identifier and by text point in another letter case.
      for (const TLocaleStringData& entry : entries) {
        TLocaleStringData data;
        ASSERT_TRUE(store.LocaleDataGetTry(entry.ID, data)) << row.reason << ", allocation " << failing;
        EXPECT_EQ(data.TextPoint, entry.TextPoint);
        // Asks with the original mixed case where the store has upper case, so both ways of lookup
        // have to lead to the same entry.
        ASSERT_TRUE(store.LocaleDataGetTry(textPoints[entry.ID], data)) << row.reason << ", allocation " << failing;
        EXPECT_EQ(data.ID, entry.ID);
      }
      TLocaleStringData missing;
      // 401 is one above the highest identifier used. A damaged index must not invent an entry
      // either.
      EXPECT_FALSE(store.LocaleDataGetTry(401, missing));
      // Counts a round only if the work reported success and all 40 or 400 entries are there. Such
      // a failure was absorbed without loss.
      if (failing >= 0 && succeeded && entries.size() == (row.inLoad ? 40u : 400u)) ++absorbed;
    }
    // Without this the test could pass with each failure landing in the list itself, and say
    // nothing about the index.
    EXPECT_GT(absorbed, 0) << row.reason << ": no failure landed in the index";
  }
}

TEST(LocaleAxisSingleTest, LookupsShareTheEntryAndLeaveTheEmptyEntryWhenMemoryRunsOut) {
  TLocaleAxisSingle store;
  // The 26 keys differ only in their last letter and are all longer than the inline buffer, so
  // copying one of them would show up as an allocation.
  for (char16_t letter = u'A'; letter <= u'Z'; ++letter) store.LocaleDataAdd(LongTextPoint + letter, LongText);
  // Returns the number of allocations made by one successful lookup. The result object is created
  // before the count starts.
  auto allocationsOf = [&](const std::u16string& textPoint) {
    TLocaleStringData data;
    const long before = AllocationCount();
    EXPECT_TRUE(store.LocaleDataGetTry(textPoint, data));
    return AllocationCount() - before;
  };
  (void)allocationsOf(LongTextPoint + u'A');  // the store keeps the memory of its lookup key
  // The cursor stands on the key ending in A, so this lookup goes to the other end of the letters.
  // The next one asks for the same key again and finds the cursor already there.
  const long walking = allocationsOf(LongTextPoint + u'Z');
  const long onCursor = allocationsOf(LongTextPoint + u'Z');
  EXPECT_EQ(walking, onCursor) << "a walk over 26 nodes costs no memory";
  EXPECT_EQ(walking, 0) << "the entry handed out shares its strings with the store";

  // A key longer than any before needs memory for the store's lookup key.
  const std::u16string longer = LongTextPoint + LongTextPoint;

  // Twice as long as the keys looked up so far. The memory that the store kept for its lookup key
  // is too small for it.
  store.LocaleDataAdd(longer, LongText);
  for (int failing = 0;; ++failing) {
    // An upper limit, so that a lookup that keeps failing ends the test instead of looping without
    // end.
    ASSERT_LT(failing, 10) << "the lookup never succeeds";
    TLocaleStringData data{1, u"old", u"old"};
    AllocationFailureArm(failing, TAllocationFailure::Once);
    // Running out of memory looks like a miss to the caller: false and an empty entry, with no
    // exception. The old values in `data` show that they were cleared.
    const bool found = store.LocaleDataGetTry(longer, data);
    AllocationFailureDisarm();
    if (found) {
      EXPECT_GT(failing, 0) << "the longer key needed no memory";
      // The identifier is 0 because the entry was added without one, and the key comes back in its
      // normalized form.
      EXPECT_EQ(data, (TLocaleStringData{0, TextPointNormalize(longer), LongText}));
      break;
    }
    EXPECT_EQ(data, TLocaleStringData{}) << "allocation " << failing;
  }
}

// The resource is found under its name and its entries come out sorted by key. The store then
// remembers which name it was loaded from.
TEST(LocaleAxisSingleTest, LoadsFromItsOwnResource) {
  TLocaleAxisSingle store;
  ASSERT_TRUE(store.LoadFromResource(u"LocaleAxisSingleFixture"));
  EXPECT_TRUE(store.LoadedFromStream());
  EXPECT_EQ(store.LoadedFromResourceName(), u"LocaleAxisSingleFixture");
  EXPECT_EQ(TLocaleAxisSingleInspector(store).Entries(), (std::vector<TLocaleStringData>{
                                                             {1, u"ABOUT - CANCEL BUTTON", u"\u53d6\u6d88"},
                                                             {2, u"ABOUT - OK BUTTON", u"\u78ba\u5b9a"},
                                                             {3, u"MAIN - EXIT MENU ITEM", u"\u7d50\u675f"},
                                                         }));

  TMemoryStream stream(ExampleRecord);
  EXPECT_TRUE(store.LoadFromStream(stream));
  EXPECT_TRUE(store.LoadedFromResourceName().empty()) << "a load from a stream forgets the resource name";

  // Loaded again under an upper-case name, which shows that the case doesn't matter. It also fills
  // the store, so that the failing load below has entries and a name to remove.
  ASSERT_TRUE(store.LoadFromResource(u"LOCALEAXISSINGLEFIXTURE"));
  EXPECT_FALSE(store.LoadFromResource(u"NoSuchResource"));
  EXPECT_FALSE(store.LoadedFromStream());
  EXPECT_TRUE(store.LoadedFromResourceName().empty());
  EXPECT_TRUE(TLocaleAxisSingleInspector(store).Entries().empty()) << "a missing resource leaves the store empty";
}

}  // namespace
