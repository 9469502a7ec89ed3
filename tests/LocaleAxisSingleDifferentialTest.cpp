// The store against a plain model of its list rules: the ordered insertion walk, the cursor walk
// of a lookup by text point, the walk from the first entry of a lookup by identifier. Random
// scripts of adds, loads and lookups of every form; after every operation the entry found and the
// cursor's node must be the model's, whether the store walked or used its index.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/TextPointKey.h"
#include "stream/MemoryStream.h"
#include "string_store/LocaleAxisSingleClass.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/LocaleAxisSingleInspector.h"

namespace {

// The list as the rules state it, as simply as possible: a vector whose element 0 is the head
// node, and the cursor as a position (-1: null).
class TListModel {
 public:
  TListModel() { Clear(); }

  void Clear() {
    List.assign(1, TLocaleStringData{});
    Cursor = -1;
  }

  void Add(std::uint32_t id, const std::u16string& textPoint, const std::u16string& text) {
    const std::u16string key = TextPointNormalize(textPoint);
    // From the first entry node (the head node when there is none): on while the node is not
    // the last and its key is less; the last node takes the new one after it unless its key is
    // greater; any other node takes it before itself.
    std::size_t current = List.size() > 1 ? 1 : 0;
    while (current + 1 < List.size() && List[current].TextPoint < key) ++current;
    std::size_t place = current;
    if (current + 1 == List.size() && !(List[current].TextPoint > key)) place = current + 1;
    List.insert(List.begin() + static_cast<std::ptrdiff_t>(place), TLocaleStringData{id, key, text});
    if (Cursor >= static_cast<int>(place)) ++Cursor;
  }

  // The walk from the cursor; the found position, or -1.
  int TextPointFind(const std::u16string& textPoint) {
    const std::u16string key = TextPointNormalize(textPoint);
    if (key.empty()) return -1;
    if (Cursor < 0) Cursor = 0;
    if (List[Cursor].TextPoint < key) {
      while (List[Cursor].TextPoint < key) {
        if (++Cursor == static_cast<int>(List.size())) {
          Cursor = -1;
          return -1;
        }
      }
    } else {
      while (List[Cursor].TextPoint > key) --Cursor;
    }
    return List[Cursor].TextPoint == key ? Cursor : -1;
  }

  int IdentifierFind(std::uint32_t id) const {
    if (id == 0) return -1;
    for (std::size_t index = 1; index < List.size(); ++index)
      if (List[index].ID == id) return static_cast<int>(index);
    return -1;
  }

  TLocaleStringData Entry(int position) const { return position < 0 ? TLocaleStringData{} : List[position]; }
  std::vector<TLocaleStringData> Entries() const { return {List.begin() + 1, List.end()}; }
  std::size_t Size() const { return List.size() - 1; }
  int CursorIndex() const { return Cursor; }

 private:
  std::vector<TLocaleStringData> List;
  int Cursor = -1;
};

// Text points from a few pieces, so that keys repeat, differ only in case, are prefixes of one
// another, are empty, or are not ASCII.
std::u16string TextPointMake(std::mt19937& random) {
  static const std::u16string pieces[] = {u"a", u"A",      u"b",      u"ab",     u"Ab",     u"abc", u" ",
                                          u"-", u"\u00E9", u"\u00C9", u"\u03C3", u"\u03A3", u"z"};
  std::u16string textPoint;
  const int count = static_cast<int>(random() % 4);
  for (int index = 0; index < count; ++index) textPoint += pieces[random() % std::size(pieces)];
  return textPoint;
}

// Identifiers repeat, and 0 occurs.
std::uint32_t IdentifierMake(std::mt19937& random) { return static_cast<std::uint32_t>(random() % 24); }

std::u16string TextMake(std::mt19937& random) {
  return std::u16string(random() % 3, u'\u78BA') + u"t" + std::u16string(1, u'0' + random() % 10);
}

// A text point for a lookup: one that is stored, in another letter case now and then, or a new one.
std::u16string LookupTextPointMake(std::mt19937& random, const TListModel& model) {
  if (model.Size() == 0 || random() % 4 == 0) return TextPointMake(random);
  std::u16string textPoint = model.Entry(static_cast<int>(1 + random() % model.Size())).TextPoint;
  for (char16_t& unit : textPoint)
    if (unit >= u'A' && unit <= u'Z' && random() % 2 == 0) unit = static_cast<char16_t>(unit + 0x20);
  return textPoint;
}

std::vector<std::uint8_t> UnitsBytes(const std::u16string& text) {
  TByteWriter bytes;
  for (const char16_t unit : text) bytes.ValueWrite(unit, 2);
  return bytes.Bytes();
}

struct TScriptCounts {
  int IndexedLookups = 0;
  int WalkedLookups = 0;
  int UnsortedLoads = 0;
};

// One seed's script; the seed is in every failure message.
void ScriptRun(std::uint32_t seed, int operations, TScriptCounts& counts) {
  std::mt19937 random(seed);
  // Now and then a new store: until its walks have paid for an index, it walks.
  auto store = std::make_unique<TLocaleAxisSingle>();
  TListModel model;
  int lookupsLeft = 0;  // lookups come in bursts, so that the walks pay for an index now and then
  for (int operation = 0; operation < operations; ++operation) {
    const std::string where = "seed " + std::to_string(seed) + ", operation " + std::to_string(operation);
    if (lookupsLeft == 0 && random() % 3 == 0) lookupsLeft = static_cast<int>(random() % 150);
    const unsigned choice = lookupsLeft > 0 ? 10 + random() % 10 : random() % 20;
    if (lookupsLeft > 0) --lookupsLeft;
    if (choice < 8) {
      const std::uint32_t id = choice < 2 ? 0 : IdentifierMake(random);
      const std::u16string textPoint = TextPointMake(random);
      const std::u16string text = TextMake(random);
      if (choice < 2)
        ASSERT_TRUE(store->LocaleDataAddTry(textPoint, text)) << where;
      else if (choice < 5)
        ASSERT_TRUE(store->LocaleDataAddTry(TLocaleStringData{id, textPoint, text})) << where;
      else
        ASSERT_TRUE(store->LocaleDataAddTry(id, textPoint, text)) << where;
      model.Add(id, textPoint, text);
    } else if (choice == 9 && random() % 4 == 0) {
      store = std::make_unique<TLocaleAxisSingle>();
      model.Clear();
    } else if (choice < 10) {
      // A load of records in ascending, shuffled or repeating key order, now and then cut short.
      std::vector<TLocaleStringData> records;
      const std::size_t count = random() % 120;
      for (std::size_t index = 0; index < count; ++index)
        records.push_back({IdentifierMake(random), TextPointMake(random), TextMake(random)});
      if (random() % 2 == 0)
        std::stable_sort(records.begin(), records.end(), [](const auto& left, const auto& right) {
          return TextPointNormalize(left.TextPoint) < TextPointNormalize(right.TextPoint);
        });
      // The last record may be cut anywhere inside: the load stops before it.
      const bool cutShort = !records.empty() && random() % 4 == 0;
      TByteWriter bytes;
      for (const TLocaleStringData& record : records) {
        TByteWriter recordBytes;
        recordBytes.Int64Write(static_cast<std::int64_t>(24 + 2 * (record.TextPoint.size() + record.Text.size())))
            .Int64Write(record.ID)
            .StringWrite(record.TextPoint)
            .StringWrite(record.Text);
        std::vector<std::uint8_t> part = recordBytes.Bytes();
        if (cutShort && &record == &records.back()) part.resize(1 + random() % (part.size() - 1));
        bytes.BytesWrite(part);
      }
      const std::size_t complete = cutShort ? records.size() - 1 : records.size();
      model.Clear();
      for (std::size_t index = 0; index < complete; ++index)
        model.Add(records[index].ID, records[index].TextPoint, records[index].Text);
      const std::vector<std::uint8_t> data = bytes.Bytes();
      TMemoryStream stream(data);
      EXPECT_EQ(store->LoadFromStream(stream), !cutShort) << where;
      counts.UnsortedLoads += count > 1;
    } else if (choice < 15) {
      const std::u16string textPoint = LookupTextPointMake(random, model);
      (TLocaleAxisSingleInspector(*store).IndexValid() ? counts.IndexedLookups : counts.WalkedLookups)++;
      const int position = model.TextPointFind(textPoint);
      const TLocaleStringData expected = model.Entry(position);
      TLocaleStringData found{7, u"stale", u"stale"};
      TUnicodeString text = u"stale";
      if (choice == 10) {
        EXPECT_EQ(store->LocaleDataGetTry(textPoint, found), position >= 0) << where;
        EXPECT_EQ(found, expected) << where;
      } else if (choice == 11) {
        EXPECT_EQ(store->LocaleStringGetTry(textPoint, text), position >= 0) << where;
        EXPECT_EQ(text, expected.Text) << where;
      } else if (choice == 12) {
        EXPECT_EQ(store->LocaleDataGetAuto(0, textPoint, found), position >= 0) << where;
        EXPECT_EQ(found, expected) << where;
      } else {
        const std::vector<std::uint8_t> bytes = UnitsBytes(textPoint);
        const TLocaleStringData* entry = store->LocaleDataFind(0, bytes.data(), textPoint.size());
        EXPECT_EQ(entry != nullptr, position >= 0) << where;
        if (entry != nullptr) {
          EXPECT_EQ(*entry, expected) << where;
        }
      }
    } else {
      // Identifier 0 is never found; LocaleDataGetAuto and LocaleDataFind then look up by text
      // point, which their case leaves empty: a miss that leaves the cursor alone.
      const std::uint32_t id = IdentifierMake(random);
      const int position = model.IdentifierFind(id);
      const TLocaleStringData expected = model.Entry(position);
      (TLocaleAxisSingleInspector(*store).IndexValid() ? counts.IndexedLookups : counts.WalkedLookups)++;
      TLocaleStringData found{7, u"stale", u"stale"};
      TUnicodeString text = u"stale";
      if (choice < 16) {
        EXPECT_EQ(store->LocaleDataGetTry(id, found), position >= 0) << where;
        EXPECT_EQ(found, expected) << where;
      } else if (choice < 17) {
        EXPECT_EQ(store->LocaleStringGetTry(id, text), position >= 0) << where;
        EXPECT_EQ(text, expected.Text) << where;
      } else if (choice < 18) {
        // By identifier whenever it is not 0, whatever the text point says.
        EXPECT_EQ(store->LocaleDataGetAuto(id, id == 0 ? u"" : u"ab", found), position >= 0) << where;
        EXPECT_EQ(found, expected) << where;
      } else {
        const TLocaleStringData* entry = store->LocaleDataFind(id, nullptr, 0);
        EXPECT_EQ(entry != nullptr, position >= 0) << where;
        if (entry != nullptr) {
          EXPECT_EQ(*entry, expected) << where;
        }
      }
    }
    ASSERT_EQ(TLocaleAxisSingleInspector(*store).CursorIndex(), model.CursorIndex()) << where;
    if (operation % 64 == 0) {
      ASSERT_EQ(TLocaleAxisSingleInspector(*store).Entries(), model.Entries()) << where;
    }
    if (testing::Test::HasFailure()) return;
  }
  EXPECT_EQ(TLocaleAxisSingleInspector(*store).Entries(), model.Entries()) << "seed " << seed << " at the end";
}

TEST(LocaleAxisSingleDifferentialTest, EveryOperationFindsAndMovesAsTheWalk) {
  TScriptCounts counts;
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    ScriptRun(seed, 6000, counts);
    if (testing::Test::HasFailure()) break;
  }
  // Both ways of answering must have been tried, and the sorting of unsorted loads.
  EXPECT_GT(counts.IndexedLookups, 1000);
  EXPECT_GT(counts.WalkedLookups, 1000);
  EXPECT_GT(counts.UnsortedLoads, 100);
}

}  // namespace
