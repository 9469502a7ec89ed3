// The index of the string data: what the writer writes and refuses, lookups against the store
// loaded from the same data, and damaged or hand-made bytes, which give a refused header or a miss.
#include "string_store/LocaleStringIndexFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/TextPointKey.h"
#include "stream/MemoryStream.h"
#include "string_store/LocaleAxisSingleClass.h"
#include "string_store/LocaleStringDataFormat.h"
#include "tests/support/ByteWriter.h"

namespace {

using TBytes = std::vector<std::uint8_t>;

TBytes RecordBytes(std::uint64_t identifier, const std::u16string& textPoint, const std::u16string& text) {
  return TByteWriter().RecordWrite(identifier, textPoint, text).Bytes();
}

TBytes Joined(const std::vector<TBytes>& parts) {
  TBytes bytes;
  for (const TBytes& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
  return bytes;
}

TBytes UnitsBytes(const std::u16string& text) {
  TByteWriter bytes;
  for (const char16_t unit : text) bytes.ValueWrite(unit, 2);
  return bytes.Bytes();
}

std::uint32_t Field(const TBytes& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (int index = 3; index >= 0; --index) value = (value << 8) | bytes[offset + index];
  return value;
}

void FieldSet(TBytes& bytes, std::size_t offset, std::uint32_t value) {
  for (int index = 0; index < 4; ++index) bytes[offset + index] = static_cast<std::uint8_t>(value >> (8 * index));
}

std::u16string TextOf(const TLocaleStringIndexText& text) {
  std::u16string units(text.ByteCount / 2, u'\0');
  for (std::size_t index = 0; index < units.size(); ++index)
    units[index] = static_cast<char16_t>(text.Bytes[2 * index] | (text.Bytes[2 * index + 1] << 8));
  return units;
}

// The index's answer: the text, or no value for a miss.
std::optional<std::u16string> IndexAnswer(TLocaleStringIndex& index, std::uint32_t id,
                                          const std::u16string& textPoint) {
  const TBytes bytes = UnitsBytes(textPoint);
  TLocaleStringIndexText text;
  if (!index.TextFind(id, bytes.data(), textPoint.size(), text)) return std::nullopt;
  return TextOf(text);
}

std::optional<std::u16string> StoreAnswer(TLocaleAxisSingle& store, std::uint32_t id, const std::u16string& textPoint) {
  const TBytes bytes = UnitsBytes(textPoint);
  const TLocaleStringData* found = store.LocaleDataFind(id, bytes.data(), textPoint.size());
  if (found == nullptr) return std::nullopt;
  return std::u16string(found->Text.View());
}

TBytes IndexOf(const TBytes& data) {
  const std::optional<TResourceBytes> index = LocaleStringIndexWrite(data);
  EXPECT_TRUE(index.has_value());
  return index ? index->Bytes() : TBytes();
}

// A few entries as the packer writes them: ascending keys, shared prefixes, empty and long texts.
const std::vector<TLocaleStringData> Entries = {
    {331, u"About - OK button", u"\u78BA\u5B9A"},
    {12, u"About - OK", u"\u597D"},
    {429, u"Wizard - Page 4 - String on top 2", u""},
    {4294967295u, u"z", u"last"},
    {7, u"Main window - File menu - Save as", std::u16string(300, u'\u5B57')},
    {8, u"Main window - File menu - Save", u"s"},
    {9, u"a.b!c-d e", u"punctuation"},
};

TBytes EntriesData() { return LocaleStringDataWrite(Entries).Bytes(); }

// The hash of a text point as the index makes it from the text point's UTF-16LE bytes.
std::uint32_t KeyHashOf(const std::u16string& textPoint) {
  const TBytes bytes = UnitsBytes(textPoint);
  return TextPointKeyHash(bytes.data(), textPoint.size());
}

TEST(LocaleStringIndexFormatTest, HeaderAndSizeOfTheExampleRecordsIndex) {
  const TBytes data = RecordBytes(331, u"About - OK button", u"\u78BA\u5B9A");
  const TBytes index = IndexOf(data);
  // The header and two tables of four slots of 4 bytes.
  ASSERT_EQ(index.size(), 32u + 16 + 16);
  EXPECT_EQ(std::string(index.begin(), index.begin() + 4), "LASI");
  EXPECT_EQ(Field(index, 4), 3u);
  EXPECT_EQ(Field(index, 8), 70u);
  EXPECT_EQ(Field(index, 12), LocaleStringIndexChecksum(data));
  EXPECT_EQ(Field(index, 16), 1u);
  EXPECT_EQ(Field(index, 20), 4u);
  EXPECT_EQ(Field(index, 24), 4u);
  EXPECT_EQ(Field(index, 28), 17u);
  // The record, at offset 0, in the slot where each search starts: offset plus 1 in the 7 bits
  // that 70 bytes take, the hash's low 25 bits above them. The other slots are empty.
  const std::uint32_t identifierHash = IdentifierHash(331);
  const std::size_t identifierSlot = 32 + 4 * LocaleStringIndexSlotStart(identifierHash, 4);
  EXPECT_EQ(Field(index, identifierSlot), ((identifierHash & 0x1FFFFFFu) << 7) | 1u);
  // The key hash is that of the key in any letter case.
  const std::uint32_t keyHash = KeyHashOf(u"ABOUT - OK BUTTON");
  EXPECT_EQ(keyHash, KeyHashOf(u"about - ok button"));
  const std::size_t keySlot = 48 + 4 * LocaleStringIndexSlotStart(keyHash, 4);
  EXPECT_EQ(Field(index, keySlot), LocaleStringIndexSlotValue(keyHash, 0, 70));
  EXPECT_EQ(Field(index, keySlot), ((keyHash & 0x1FFFFFFu) << 7) | 1u);
  int empty = 0;
  for (std::size_t at = 32; at < index.size(); at += 4) empty += Field(index, at) == 0;
  EXPECT_EQ(empty, 6);
}

TEST(LocaleStringIndexFormatTest, KeyHashIsTheSameInAnyLetterCaseAndTellsWhatIsNotAscii) {
  const std::uint32_t hash = KeyHashOf(u"About - OK button");
  for (const std::u16string textPoint : {u"ABOUT - OK BUTTON", u"about - ok button", u"aBOUT - oK BUTTON"})
    EXPECT_EQ(KeyHashOf(textPoint), hash) << std::string(textPoint.begin(), textPoint.end());
  const struct {
    std::u16string TextPoint;
    bool Ascii;
  } cases[] = {
      {u"About - OK button", true}, {u"\u007F", true},         {u"\u00E9", false},  // alone, as the odd last unit
      {u"ab\u0100", false},                                                         // the odd last unit after a pair
      {u"abc\u5B57", false},                                                        // the high unit of a pair
      {u"\uFF41bcdefgh", false},    {u"abcdefg\u0080", false},                      // the last unit of four
  };
  for (const auto& row : cases) {
    const TBytes bytes = UnitsBytes(row.TextPoint);
    EXPECT_EQ(TextPointAscii(bytes.data(), row.TextPoint.size()), row.Ascii) << row.TextPoint.size();
  }
}

// The hash sets bit 5 of every unit, so that these keys hash alike in pairs: only the comparison
// keeps "@" from "`" and "[" from "{", while it takes "A" for "a".
// Each way of comparing a key with a record's text point, at every length up to a few blocks and
// every alignment: equal units are equal, and one unit that differs in either byte, at any place,
// is told. The buffers end where the units end, so that a read past them is caught under the
// address sanitizer.
TEST(LocaleStringIndexFormatTest, EveryWayOfComparingUnitsTellsEachUnitThatDiffers) {
  using TEqual = bool (*)(const std::uint8_t*, const std::uint8_t*, std::size_t);
  std::vector<std::pair<const char*, TEqual>> ways = {{"words", TextPointUnitsEqualByWords}};
  if (ProcessorHasSse2()) ways.emplace_back("SSE2", TextPointUnitsEqualBySse2);
  for (std::size_t units = 1; units <= 40; ++units) {
    // The two start at different alignments: the key where the host keeps it, the text point in
    // its record.
    for (std::size_t shift = 0; shift < 4; ++shift) {
      const std::size_t bytes = 2 * units, otherShift = 3 - shift;
      const std::unique_ptr<std::uint8_t[]> leftBlock(new std::uint8_t[shift + bytes]),
          rightBlock(new std::uint8_t[otherShift + bytes]);
      std::uint8_t* const left = leftBlock.get() + shift;
      std::uint8_t* const right = rightBlock.get() + otherShift;
      for (std::size_t at = 0; at < bytes; ++at) left[at] = right[at] = static_cast<std::uint8_t>(0x41 + at % 23);
      for (const auto& [name, equal] : ways) {
        EXPECT_TRUE(equal(left, right, units)) << name << ": " << units << " units";
        for (std::size_t place = 0; place < bytes; ++place) {
          right[place] ^= 0x20;
          EXPECT_FALSE(equal(left, right, units)) << name << ": " << units << " units, byte " << place;
          right[place] ^= 0x20;
        }
      }
    }
  }
}

TEST(LocaleStringIndexFormatTest, KeysThatHashAlikeAreToldApartByTheirComparison) {
  const TBytes data = Joined({RecordBytes(1, u"Key@", u"at"), RecordBytes(2, u"Key[", u"bracket"),
                              RecordBytes(3, u"Key`", u"grave"), RecordBytes(4, u"Key{", u"brace")});
  const TBytes indexBytes = IndexOf(data);
  TLocaleStringIndex index;
  ASSERT_TRUE(index.Open(data, indexBytes));
  EXPECT_EQ(KeyHashOf(u"Key@"), KeyHashOf(u"Key`"));
  const struct {
    std::u16string TextPoint;
    std::optional<std::u16string> Text;
  } cases[] = {
      {u"Key@", u"at"},       {u"kEY@", u"at"},        {u"Key`", u"grave"},     {u"KEY[", u"bracket"},
      {u"key{", u"brace"},    {u"Kez@", std::nullopt}, {u"Key ", std::nullopt},  // " " is "@" without bit 6
      {u"Ke@", std::nullopt},
  };
  for (const auto& row : cases)
    EXPECT_EQ(IndexAnswer(index, 0, row.TextPoint), row.Text)
        << std::string(row.TextPoint.begin(), row.TextPoint.end());
}

TEST(LocaleStringIndexFormatTest, EveryLookupFormAnswersAsTheStoreLoadedFromTheSameData) {
  const TBytes data = EntriesData();
  const TBytes indexBytes = IndexOf(data);
  TLocaleStringIndex index;
  ASSERT_TRUE(index.Open(data, indexBytes));
  TMemoryStream stream(data);
  TLocaleAxisSingle store;
  ASSERT_TRUE(store.LoadFromStream(stream));

  std::vector<std::pair<std::uint32_t, std::u16string>> lookups = {
      {0, u""},       // the empty text point never matches
      {0, u"About"},  // a prefix of stored keys
      {0, u"About - OK button!"},
      {0, u"About - OK butto\u00F1"},
      {0, u"\u017Fz"},  // non-ASCII letters, upper-cased by the platform
      {0, u"\u0131"},
      {0, u"\uFF5A"},  // fullwidth "z"
      {0, std::u16string(400, u'a')},
      {1, u""},
      {13, u"About - OK"},  // an identifier that no entry has, with a text point that one has
      {0xFFFFFFFEu, u""},
  };
  for (const TLocaleStringData& entry : Entries) {
    const std::u16string textPoint(entry.TextPoint.View());
    std::u16string lower = textPoint, upper = textPoint;
    for (char16_t& unit : lower) unit = unit >= u'A' && unit <= u'Z' ? unit + 0x20 : unit;
    for (char16_t& unit : upper) unit = unit >= u'a' && unit <= u'z' ? unit - 0x20 : unit;
    lookups.insert(lookups.end(), {{entry.ID, u""},
                                   {entry.ID, u"no such key"},
                                   {0, textPoint},
                                   {0, lower},
                                   {0, upper},
                                   {0, textPoint.substr(0, textPoint.size() - 1)},
                                   {0, textPoint + u" "}});
  }
  int hits = 0;
  for (const auto& [id, textPoint] : lookups) {
    const std::optional<std::u16string> expected = StoreAnswer(store, id, textPoint);
    EXPECT_EQ(IndexAnswer(index, id, textPoint), expected)
        << id << " \"" << std::string(textPoint.begin(), textPoint.end()) << "\"";
    hits += expected.has_value();
  }
  EXPECT_EQ(hits, 5 * static_cast<int>(Entries.size()));
}

// Keys that are not ASCII are upper-cased by the platform into a buffer: longer than the lookup
// keeps on its stack, the lookup that takes no memory leaves them to the one that does, which
// answers as the store does. ASCII keys of any length need no memory.
TEST(LocaleStringIndexFormatTest, LongKeysOutsideAsciiNeedTheIndexsMemoryAndAllOthersNone) {
  const std::u16string longKey(300, u'K');
  const TBytes data = Joined({RecordBytes(1, longKey, u"long"), RecordBytes(2, u"Short", u"short")});
  const TBytes indexBytes = IndexOf(data);
  TLocaleStringIndex index;
  ASSERT_TRUE(index.Open(data, indexBytes));
  const struct {
    std::u16string TextPoint;
    TLocaleStringIndexFind Shared;
    std::optional<std::u16string> Text;
  } cases[] = {
      {std::u16string(300, u'k'), TLocaleStringIndexFind::Found, u"long"},
      {std::u16string(299, u'k') + u"\u00E9", TLocaleStringIndexFind::NeedsMemory, std::nullopt},
      {std::u16string(301, u'k'), TLocaleStringIndexFind::Missed, std::nullopt},  // longer than any record's
      {std::u16string(256, u'k'), TLocaleStringIndexFind::Missed, std::nullopt},
      {std::u16string(299, u'k'), TLocaleStringIndexFind::Missed, std::nullopt},  // ASCII beyond the stack's length
      // Not ASCII and exactly as long as the stack keeps.
      {std::u16string(255, u'k') + u"\u00E9", TLocaleStringIndexFind::Missed, std::nullopt},
      {u"sHORT", TLocaleStringIndexFind::Found, u"short"},
      {u"\u017Fhort", TLocaleStringIndexFind::Missed, std::nullopt},  // long s keeps its case
      {u"Sh\u00F6rt", TLocaleStringIndexFind::Missed, std::nullopt},
  };
  for (const auto& row : cases) {
    const TBytes bytes = UnitsBytes(row.TextPoint);
    TLocaleStringIndexText text;
    EXPECT_EQ(index.TextFindShared(0, bytes.data(), row.TextPoint.size(), text), row.Shared) << row.TextPoint.size();
    EXPECT_EQ(IndexAnswer(index, 0, row.TextPoint), row.Text) << row.TextPoint.size();
  }
  TLocaleStringIndexText text;
  EXPECT_EQ(index.TextFindShared(1, nullptr, 0, text), TLocaleStringIndexFind::Found);
  EXPECT_EQ(TextOf(text), u"long");
}

TEST(LocaleStringIndexFormatTest, AnEmptyDataSetHasAnIndexThatFindsNothing) {
  const TBytes data;
  const TBytes indexBytes = IndexOf(data);
  TLocaleStringIndex index;
  ASSERT_TRUE(index.Open(data, indexBytes));
  EXPECT_EQ(IndexAnswer(index, 1, u""), std::nullopt);
  EXPECT_EQ(IndexAnswer(index, 0, u"A"), std::nullopt);
}

TEST(LocaleStringIndexFormatTest, WriterRefusesDataThatThePackerNeverWrites) {
  const TBytes first = RecordBytes(1, u"A", u"a");
  const TBytes cutRecord = TBytes(first.begin(), first.end() - 1);
  TBytes sizeLonger = RecordBytes(2, u"B", u"b");
  sizeLonger[0] += 2;  // a record size beyond its fields, the next record inside it
  const struct {
    const char* Why;
    TBytes Data;
  } cases[] = {
      {"equal keys in another letter case", Joined({first, RecordBytes(2, u"a", u"b")})},
      {"keys in descending order", Joined({RecordBytes(2, u"B", u"b"), first})},
      {"an identifier used twice", Joined({first, RecordBytes(1, u"B", u"b")})},
      {"identifier 0", Joined({first, RecordBytes(0, u"B", u"b")})},
      {"an identifier with high bits", Joined({first, RecordBytes(0x100000002ull, u"B", u"b")})},
      {"an empty text point", Joined({RecordBytes(2, u"", u"b"), first})},
      {"a text point that is not ASCII", Joined({first, RecordBytes(2, u"B\u00E9", u"b")})},
      {"a record cut short", Joined({first, cutRecord})},
      {"a record size that is not its fields'", Joined({sizeLonger, RecordBytes(3, u"C", u"c")})},
      {"a text point length that is odd",
       Joined({first, TByteWriter().Int64Write(27).Int64Write(2).Int64Write(3).Int64Write(0).Bytes()})},
  };
  for (const auto& row : cases) EXPECT_FALSE(LocaleStringIndexWrite(row.Data).has_value()) << row.Why;
  EXPECT_TRUE(LocaleStringIndexWrite(Joined({first, RecordBytes(2, u"B", u"b")})).has_value());
}

// The data and the index in copies of exactly their size, so that the sanitizer build catches a
// read one byte past either end, and the index over them.
class TExactIndex {
 public:
  TExactIndex(const TBytes& data, const TBytes& index)
      : Data(new std::uint8_t[data.size()]),
        DataSize(data.size()),
        Bytes(new std::uint8_t[index.size()]),
        BytesSize(index.size()) {
    std::copy(data.begin(), data.end(), Data.get());
    std::copy(index.begin(), index.end(), Bytes.get());
  }
  [[nodiscard]] bool Open() { return Index.Open({Data.get(), DataSize}, {Bytes.get(), BytesSize}); }

  TLocaleStringIndex Index;

 private:
  std::unique_ptr<std::uint8_t[]> Data;
  std::size_t DataSize;
  std::unique_ptr<std::uint8_t[]> Bytes;
  std::size_t BytesSize;
};

// A damage done to the data or the index after the writer made them, and what must follow.
struct TDamage {
  const char* Why;
  std::function<void(TBytes& data, TBytes& index)> Apply;
  bool Opens;  // false: the header no longer matches, and the library falls back to the store
};

std::size_t IdentifierSlotsAt(const TBytes&) { return 32; }
std::size_t KeySlotsAt(const TBytes& index) { return 32 + 4 * Field(index, 20); }

// The low bits of a slot that hold the offset plus 1, in an index over `dataSize` bytes.
std::uint32_t OffsetMask(std::size_t dataSize) {
  std::uint32_t bits = 1;
  while (bits < 32 && (std::size_t{1} << bits) <= dataSize) ++bits;
  return (std::uint32_t{1} << bits) - 1;
}

// Where each record of the data starts.
std::vector<std::size_t> RecordOffsets(const TBytes& data) {
  std::vector<std::size_t> offsets;
  TMemoryStream stream(data);
  (void)LocaleStringRecordsWalk(stream, [&](const TLocaleStringRecord& record) {
    offsets.push_back(record.Offset);
    return true;
  });
  return offsets;
}

// Changes the offset field (the offset plus 1) of every slot that is taken, in both tables; the
// hash bits stay.
void SlotOffsetFieldsSet(TBytes& index, const TBytes& data,
                         const std::function<std::uint32_t(std::uint32_t field, std::size_t slot)>& change) {
  const std::uint32_t mask = OffsetMask(data.size());
  for (std::size_t at = IdentifierSlotsAt(index); at < index.size(); at += 4) {
    const std::uint32_t value = Field(index, at);
    if (value != 0) FieldSet(index, at, (value & ~mask) | (change(value & mask, (at - 32) / 4) & mask));
  }
}

TEST(LocaleStringIndexFormatTest, DamageGivesARefusedHeaderOrMissesAndNeverAReadOutside) {
  const TBytes otherData = LocaleStringDataWrite({{5, u"Other", u"set"}}).Bytes();
  const TDamage damages[] = {
      {"the index cut short by one byte", [](TBytes&, TBytes& index) { index.pop_back(); }, false},
      {"the index cut to its header", [](TBytes&, TBytes& index) { index.resize(32); }, false},
      {"the index cut inside its header", [](TBytes&, TBytes& index) { index.resize(31); }, false},
      {"an empty index", [](TBytes&, TBytes& index) { index.clear(); }, false},
      {"the index longer by one byte", [](TBytes&, TBytes& index) { index.push_back(0); }, false},
      {"the data cut short by one byte", [](TBytes& data, TBytes&) { data.pop_back(); }, false},
      {"another signature", [](TBytes&, TBytes& index) { index[0] = 'X'; }, false},
      {"the format version before", [](TBytes&, TBytes& index) { FieldSet(index, 4, 2); }, false},
      {"the header of another data set", [&](TBytes&, TBytes& index) { index = IndexOf(otherData); }, false},
      {"a record count the tables cannot hold", [](TBytes&, TBytes& index) { FieldSet(index, 16, Field(index, 20)); },
       false},
      {"more records than the data can hold",
       [](TBytes& data, TBytes& index) { FieldSet(index, 16, static_cast<std::uint32_t>(data.size() / 32 + 1)); },
       false},
      {"no empty slot possible",
       [](TBytes&, TBytes& index) {
         // As many identifier slots as records, the key slots grown to keep the size.
         const std::uint32_t records = Field(index, 16);
         FieldSet(index, 24, Field(index, 24) + Field(index, 20) - records);
         FieldSet(index, 20, records);
       },
       false},
      {"record offsets one byte into each record",
       [](TBytes& data, TBytes& index) {
         SlotOffsetFieldsSet(index, data, [](std::uint32_t field, std::size_t) { return field + 1; });
       },
       true},
      {"record offsets two bytes into each record",
       [](TBytes& data, TBytes& index) {
         SlotOffsetFieldsSet(index, data, [](std::uint32_t field, std::size_t) { return field + 2; });
       },
       true},
      {"record offsets at the end of the data and beyond, up to the highest that a slot holds",
       [](TBytes& data, TBytes& index) {
         const std::uint32_t highest = OffsetMask(data.size());
         SlotOffsetFieldsSet(index, data, [&](std::uint32_t, std::size_t slot) {
           return std::min<std::uint32_t>(highest, static_cast<std::uint32_t>(data.size() + 1 + slot));
         });
       },
       true},
      {"record offsets in the last bytes of the data, too few for a record",
       [](TBytes& data, TBytes& index) {
         SlotOffsetFieldsSet(index, data, [&](std::uint32_t, std::size_t slot) {
           return static_cast<std::uint32_t>(data.size() - slot % 31);
         });
       },
       true},
      {"offset fields of 0, whose offset is below the data",
       [](TBytes& data, TBytes& index) {
         SlotOffsetFieldsSet(index, data, [](std::uint32_t, std::size_t) { return 0u; });
       },
       true},
      {"record offsets swapped in pairs",
       [](TBytes& data, TBytes& index) {
         const std::uint32_t mask = OffsetMask(data.size());
         std::size_t previous = 0;
         for (std::size_t at = IdentifierSlotsAt(index); at < index.size(); at += 4) {
           if (Field(index, at) == 0) continue;
           if (previous == 0) {
             previous = at;
             continue;
           }
           const std::uint32_t left = Field(index, previous), right = Field(index, at);
           FieldSet(index, previous, (left & ~mask) | (right & mask));
           FieldSet(index, at, (right & ~mask) | (left & mask));
           previous = 0;
         }
       },
       true},
      {"every slot taken, empty ones by record 0 under hash bits that no lookup has",
       [](TBytes& data, TBytes& index) {
         const std::uint32_t mask = OffsetMask(data.size());
         for (std::size_t at = IdentifierSlotsAt(index); at < index.size(); at += 4)
           FieldSet(index, at, Field(index, at) == 0 ? ~mask | 1u : (Field(index, at) & ~mask) | 1u);
       },
       true},
      {"hash bits of the identifier slots changed",
       [](TBytes& data, TBytes& index) {
         const std::uint32_t mask = OffsetMask(data.size());
         for (std::size_t at = IdentifierSlotsAt(index); at < KeySlotsAt(index); at += 4)
           if (Field(index, at) != 0) FieldSet(index, at, Field(index, at) + mask + 1);
       },
       true},
      {"every slot's bits flipped",
       [](TBytes&, TBytes& index) {
         for (std::size_t at = IdentifierSlotsAt(index); at < index.size(); at += 4)
           FieldSet(index, at, ~Field(index, at));
       },
       true},
      {"a longest text point of 0", [](TBytes&, TBytes& index) { FieldSet(index, 28, 0); }, true},
      {"record sizes of the data grown by 2",
       [](TBytes& data, TBytes&) {
         for (const std::size_t record : RecordOffsets(data)) data[record] += 2;
       },
       true},
      {"record sizes of the data with high bits",
       [](TBytes& data, TBytes&) {
         for (const std::size_t record : RecordOffsets(data)) data[record + 4] = 1;
       },
       true},
      {"text point lengths of the data odd",
       [](TBytes& data, TBytes&) {
         for (const std::size_t record : RecordOffsets(data)) data[record + 16] += 1;
       },
       true},
      {"text point lengths of the data huge",
       [](TBytes& data, TBytes&) {
         for (const std::size_t record : RecordOffsets(data)) data[record + 23] = 0x40;
       },
       true},
      {"text point lengths of the data negative",
       [](TBytes& data, TBytes&) {
         for (const std::size_t record : RecordOffsets(data)) data[record + 23] = 0x80;
       },
       true},
      {"text point lengths that put the text's field 2 bytes past the end of the data",
       [](TBytes& data, TBytes&) {
         for (const std::size_t record : RecordOffsets(data))
           FieldSet(data, record + 16, static_cast<std::uint32_t>(data.size() - record - 32 + 2));
       },
       true},
      {"record sizes 2 below their text point's end, the text's length the difference",
       [](TBytes& data, TBytes&) {
         for (const std::size_t record : RecordOffsets(data)) {
           const std::uint32_t textPointBytes = Field(data, record + 16);
           const std::uint32_t textField = static_cast<std::uint32_t>(record + 24 + textPointBytes);
           FieldSet(data, record, 24 + textPointBytes - 2);
           FieldSet(data, textField, 0xFFFFFFFEu);
         }
       },
       true},
      {"text lengths of the data grown by 2",
       [](TBytes& data, TBytes&) {
         for (const std::size_t record : RecordOffsets(data)) data[record + 24 + Field(data, record + 16)] += 2;
       },
       true},
      {"text lengths of the data with high bits",
       [](TBytes& data, TBytes&) {
         for (const std::size_t record : RecordOffsets(data)) data[record + 24 + Field(data, record + 16) + 4] = 1;
       },
       true},
      {"identifiers of the data changed",
       [](TBytes& data, TBytes&) {
         for (const std::size_t record : RecordOffsets(data)) data[record + 8] ^= 1;
       },
       true},
      {"the last record's size and text length grown alike, its text past the data's end",
       [](TBytes& data, TBytes&) {
         const std::size_t record = RecordOffsets(data).back();
         FieldSet(data, record, Field(data, record) + 2);
         const std::size_t textLength = record + 24 + Field(data, record + 16);
         FieldSet(data, textLength, Field(data, textLength) + 2);
       },
       true},
      {"a record size below a record's least, its text length the difference wrapped to 32 bits",
       [](TBytes& data, TBytes&) {
         // Size 0, an empty text point, and where its text point's units were, a text length of
         // 0 - 24: the sum of the fields matches, and only the least size refuses the record.
         const std::size_t record = RecordOffsets(data).front();
         for (const std::size_t field : {0, 4, 16, 20, 28}) FieldSet(data, record + field, 0);
         FieldSet(data, record + 24, 0u - 24u);
       },
       true},
  };
  const TBytes data = EntriesData();
  const TBytes indexBytes = IndexOf(data);
  for (const TDamage& damage : damages) {
    TBytes damagedData = data, damagedIndex = indexBytes;
    damage.Apply(damagedData, damagedIndex);
    TExactIndex exact(damagedData, damagedIndex);
    TLocaleStringIndex& index = exact.Index;
    const bool opened = exact.Open();
    EXPECT_EQ(opened, damage.Opens) << damage.Why;
    if (!opened) continue;
    // Each entry misses, or is found with its own text: never another's.
    for (const TLocaleStringData& entry : Entries) {
      const std::u16string text(entry.Text.View());
      for (const auto& answer :
           {IndexAnswer(index, entry.ID, u""), IndexAnswer(index, 0, std::u16string(entry.TextPoint.View()))})
        if (answer) {
          EXPECT_EQ(*answer, text) << damage.Why;
        }
    }
  }
}

// Data of 2 GiB would leave a slot no bit of hash. Its header is refused before any byte of the
// data is read, so the span may claim more bytes than lie behind it.
TEST(LocaleStringIndexFormatTest, AnIndexOverStringDataOf2GiBIsRefused) {
  const TBytes data = EntriesData();
  TBytes indexBytes = IndexOf(data);
  TLocaleStringIndex index;
  for (const std::uint32_t size : {0x80000000u, 0xFFFFFFFFu}) {
    FieldSet(indexBytes, 8, size);
    EXPECT_FALSE(index.Open({data.data(), size}, indexBytes)) << size;
  }
  // One byte less still leaves a bit; the index is closed again before any lookup.
  FieldSet(indexBytes, 8, 0x7FFFFFFFu);
  EXPECT_TRUE(index.Open({data.data(), 0x7FFFFFFFu}, indexBytes));
  index.Close();
}

// A record as a hand-made index names it: where it starts, its identifier and its key's hash.
struct TPlanted {
  std::uint32_t Offset, ID, Hash;
};

// An index made here, without the writer's checks: one that the packer never writes. It claims
// `count` records and `longest` code units for the longest text point; each planted record goes
// into the first free slot from where its search starts.
TBytes IndexPlant(std::size_t dataSize, const std::vector<TPlanted>& records, std::uint32_t identifierSlots,
                  std::uint32_t count, std::uint32_t longest, std::uint32_t keySlots = 0) {
  keySlots = keySlots != 0 ? keySlots : identifierSlots;
  TByteWriter index;
  index.CharsWrite("LASI").UInt32Write(3).UInt32Write(static_cast<std::uint32_t>(dataSize)).UInt32Write(0);
  index.UInt32Write(count).UInt32Write(identifierSlots).UInt32Write(keySlots).UInt32Write(longest);
  for (const bool byIdentifier : {true, false}) {
    const std::uint32_t slots = byIdentifier ? identifierSlots : keySlots;
    std::vector<std::uint32_t> table(slots, 0);
    for (const TPlanted& record : records) {
      const std::uint32_t hash = byIdentifier ? IdentifierHash(record.ID) : record.Hash;
      std::uint32_t slot = LocaleStringIndexSlotStart(hash, slots);
      while (table[slot] != 0) slot = (slot + 1) % slots;
      table[slot] = LocaleStringIndexSlotValue(hash, record.Offset, dataSize);
    }
    for (const std::uint32_t value : table) index.UInt32Write(value);
  }
  return index.Bytes();
}

// The same over the records as they stand.
TBytes IndexPlant(const TBytes& data, std::uint32_t slots) {
  std::vector<TPlanted> records;
  std::uint32_t longest = 0;
  TMemoryStream stream(data);
  (void)LocaleStringRecordsWalk(stream, [&](const TLocaleStringRecord& record) {
    const std::uint32_t hash =
        TextPointKeyHash(data.data() + record.TextPointField.Offset + 8, record.Entry.TextPoint.size());
    records.push_back({static_cast<std::uint32_t>(record.Offset), record.Entry.ID, hash});
    longest = std::max(longest, static_cast<std::uint32_t>(record.Entry.TextPoint.size()));
    return true;
  });
  return IndexPlant(data.size(), records, slots, static_cast<std::uint32_t>(records.size()), longest);
}

// The packer writes an index only over ASCII text points. In a hand-made one, a text point that is
// not ASCII matches only its own units, byte for byte: never a key of another letter case, though
// the platform's upper case of it gives those units.
TEST(LocaleStringIndexFormatTest, ATextPointOutsideAsciiInAHandMadeIndexMatchesOnlyItsOwnUnits) {
  const std::u16string stored = u"\u00C9T\u00C9";
  const TBytes data = RecordBytes(1, stored, u"summer");
  const TBytes indexBytes = IndexPlant(data, 3);
  TLocaleStringIndex index;
  ASSERT_TRUE(index.Open(data, indexBytes));
  const struct {
    std::u16string TextPoint;
    std::optional<std::u16string> Text;
    const char* Why;
  } cases[] = {
      {stored, u"summer", "its own units"},
      {u"\u00E9t\u00E9", std::nullopt, "all in lower case, under another hash"},
      {u"\u00C9t\u00C9", std::nullopt, "an ASCII letter in lower case, under the same hash"},
  };
  for (const auto& row : cases) {
    const TBytes bytes = UnitsBytes(row.TextPoint);
    TLocaleStringIndexText text;
    const TLocaleStringIndexFind found = index.TextFindShared(0, bytes.data(), row.TextPoint.size(), text);
    EXPECT_EQ(found, row.Text ? TLocaleStringIndexFind::Found : TLocaleStringIndexFind::Missed) << row.Why;
    if (found == TLocaleStringIndexFind::Found) {
      EXPECT_EQ(TextOf(text), row.Text) << row.Why;
    }
  }
}

// The packer never writes two records with one key or identifier; where a hand-made index has
// them, the first whole record that the search meets answers, always with a text of its own.
TEST(LocaleStringIndexFormatTest, EqualKeysOrIdentifiersInAHandMadeIndexAnswerWithARecordThatCarriesThem) {
  const TBytes data = Joined({RecordBytes(1, u"A", u"first"), RecordBytes(2, u"b", u"b1"), RecordBytes(3, u"B", u"b2"),
                              RecordBytes(4, u"C", u"c1"), RecordBytes(4, u"D", u"c2")});
  const TBytes indexBytes = IndexPlant(data, 11);
  TLocaleStringIndex index;
  ASSERT_TRUE(index.Open(data, indexBytes));
  EXPECT_EQ(IndexAnswer(index, 0, u"a"), u"first");
  EXPECT_EQ(IndexAnswer(index, 1, u""), u"first");
  // Planted in record order, the first of equal records sits first on the search's way.
  EXPECT_EQ(IndexAnswer(index, 0, u"b"), u"b1");
  EXPECT_EQ(IndexAnswer(index, 2, u""), u"b1");
  EXPECT_EQ(IndexAnswer(index, 3, u""), u"b2");
  EXPECT_EQ(IndexAnswer(index, 4, u""), u"c1");
  EXPECT_EQ(IndexAnswer(index, 0, u"d"), u"c2");
}

TEST(LocaleStringIndexFormatTest, AHandMadeIndexWithoutAnEmptySlotStillEndsItsSearch) {
  const TBytes data = Joined({RecordBytes(1, u"A", u"a"), RecordBytes(2, u"B", u"b")});
  // Three slots for two records; the free slot then given to record 0 as well, under hash bits
  // that no lookup here has.
  TBytes indexBytes = IndexPlant(data, 3);
  const std::uint32_t mask = OffsetMask(data.size());
  for (std::size_t at = IdentifierSlotsAt(indexBytes); at < indexBytes.size(); at += 4)
    if (Field(indexBytes, at) == 0) FieldSet(indexBytes, at, ~mask | 1u);
  TLocaleStringIndex index;
  ASSERT_TRUE(index.Open(data, indexBytes));
  EXPECT_EQ(IndexAnswer(index, 9, u""), std::nullopt);
  EXPECT_EQ(IndexAnswer(index, 0, u"C"), std::nullopt);
  // Each slot is read once: a record met twice would count as two.
  EXPECT_EQ(IndexAnswer(index, 2, u""), u"b");
  EXPECT_EQ(IndexAnswer(index, 0, u"b"), u"b");
  // A slot's record is read only when the slot holds the value asked for: record 0 is named by the
  // other values too.
  EXPECT_EQ(IndexAnswer(index, 0, u"a"), u"a");
  EXPECT_EQ(IndexAnswer(index, 1, u""), u"a");
}

// A search ends at the first empty slot: record 3, which the index names only in a slot beyond the
// first empty one after where its search starts, is not found.
TEST(LocaleStringIndexFormatTest, ASearchEndsAtItsFirstEmptySlot) {
  const TBytes data = Joined({RecordBytes(1, u"A", u"a"), RecordBytes(2, u"B", u"b"), RecordBytes(3, u"C", u"c")});
  TBytes indexBytes = IndexPlant(data.size(), {{0, 1, KeyHashOf(u"A")}, {36, 2, KeyHashOf(u"B")}}, 7, 3, 1);
  const auto plantBeyond = [&](std::size_t table, std::uint32_t hash, std::uint32_t offset) {
    const auto empty = [&](std::uint32_t slot) { return Field(indexBytes, table + 4 * slot) == 0; };
    std::uint32_t slot = LocaleStringIndexSlotStart(hash, 7);
    while (!empty(slot)) slot = (slot + 1) % 7;
    do slot = (slot + 1) % 7;
    while (!empty(slot));
    FieldSet(indexBytes, table + 4 * slot, LocaleStringIndexSlotValue(hash, offset, data.size()));
  };
  plantBeyond(IdentifierSlotsAt(indexBytes), IdentifierHash(3), 72);
  plantBeyond(KeySlotsAt(indexBytes), KeyHashOf(u"C"), 72);
  TLocaleStringIndex index;
  ASSERT_TRUE(index.Open(data, indexBytes));
  EXPECT_EQ(IndexAnswer(index, 3, u""), std::nullopt);
  EXPECT_EQ(IndexAnswer(index, 0, u"c"), std::nullopt);
  EXPECT_EQ(IndexAnswer(index, 1, u""), u"a");
  EXPECT_EQ(IndexAnswer(index, 0, u"b"), u"b");
}

// Records that each of the record reader's own checks refuses, where no other check would: in exact
// copies, a lookup that takes such a record reads past the data or answers what the store would
// not. Each named in an index made by hand, under its identifier and the hash of `TextPoint`.
TEST(LocaleStringIndexFormatTest, RecordsRefusedByTheirOwnChecksAreMisses) {
  const auto raw = [](std::uint64_t size, std::uint64_t textPointLength, const TBytes& textPoint,
                      std::uint64_t textLength, const TBytes& text) {
    return TByteWriter()
        .ValueWrite(size, 8)
        .ValueWrite(7, 8)
        .ValueWrite(textPointLength, 8)
        .BytesWrite(textPoint)
        .ValueWrite(textLength, 8)
        .BytesWrite(text)
        .Bytes();
  };
  const TBytes b = UnitsBytes(u"B"), x = UnitsBytes(u"x");
  const TBytes first = RecordBytes(1, u"A", u"a");
  const struct {
    const char* Why;
    TBytes Data;
    std::uint32_t Offset;  // of record 7, which the lookups ask for
    std::u16string TextPoint;
    std::optional<std::u16string> Text;
    std::uint32_t Count = 2;
  } cases[] = {
      {"data of no bytes, whose slots name a record at offset 0", {}, 0, u"B", std::nullopt, 0},
      {"the last record a least one that ends the data: both strings empty", Joined({first, RecordBytes(7, u"", u"")}),
       36, u"", u""},
      {"a least record all the data", RecordBytes(7, u"", u""), 0, u"", u"", 1},
      {"a record size with high bits", Joined({first, raw(0x100000000ull + 28, 2, b, 2, x)}), 36, u"B", std::nullopt},
      {"a text point length with high bits", Joined({first, raw(28, 0x100000002ull, b, 2, x)}), 36, u"B", std::nullopt},
      {"a text length with high bits", Joined({first, raw(28, 2, b, 0x100000002ull, x)}), 36, u"B", std::nullopt},
      {"a text point length past its record, the text length's field then past the data",
       Joined({first, raw(28, 12, b, 2, x)}), 36, u"B", std::nullopt},
      {"an odd text point length, the sizes adding up", Joined({first, raw(29, 3, {'B', 0, 'C'}, 2, x)}), 36, u"B",
       std::nullopt},
      {"an odd text length, the sizes adding up", Joined({first, raw(29, 2, b, 3, {'x', 0, 'y'})}), 36, u"B",
       std::nullopt},
  };
  for (const auto& row : cases) {
    const std::vector<TPlanted> planted = {{row.Offset, 7, KeyHashOf(row.TextPoint)}};
    const TBytes indexBytes = IndexPlant(row.Data.size(), planted, 3, row.Count, 2);
    TExactIndex exact(row.Data, indexBytes);
    ASSERT_TRUE(exact.Open()) << row.Why;
    EXPECT_EQ(IndexAnswer(exact.Index, 7, u""), row.Text) << row.Why;
    // The empty text point never matches, not even a record's empty one.
    EXPECT_EQ(IndexAnswer(exact.Index, 0, row.TextPoint), row.TextPoint.empty() ? std::nullopt : row.Text) << row.Why;
  }
}

// The last code unit of a key of odd length is compared too: a slot whose hash is that of the key
// asked for leads to a record whose text point differs from it only there.
TEST(LocaleStringIndexFormatTest, AKeyThatDiffersInItsOddLastUnitUnderTheSameHashIsAMiss) {
  const TBytes data = RecordBytes(1, u"ABD", u"d");
  for (const std::u16string asked : {u"ABC", u"ABd", u"A", u"AB"}) {
    const TBytes indexBytes = IndexPlant(data.size(), {{0, 1, KeyHashOf(asked)}}, 3, 1, 3);
    TExactIndex exact(data, indexBytes);
    ASSERT_TRUE(exact.Open());
    EXPECT_EQ(IndexAnswer(exact.Index, 0, asked), asked == u"ABd" ? std::optional<std::u16string>(u"d") : std::nullopt)
        << std::string(asked.begin(), asked.end());
  }
}

// A slot whose hash is that of the key asked for leads to a record whose text point differs from it
// in one code unit alone, at every place of keys of every length up to a few words: each unit is
// compared, in the comparison byte for byte and in the one that ignores letter case.
TEST(LocaleStringIndexFormatTest, AKeyThatDiffersInAnyOneUnitUnderTheSameHashIsAMiss) {
  for (std::size_t units = 1; units <= 19; ++units) {
    std::u16string stored;
    for (std::size_t place = 0; place < units; ++place) stored += static_cast<char16_t>(u'A' + place);
    const TBytes data = RecordBytes(1, stored, u"t");
    for (std::size_t place = 0; place < units; ++place) {
      const auto changed = [&](char16_t unit) {
        std::u16string asked = stored;
        asked[place] = unit;
        return asked;
      };
      const struct {
        std::u16string Asked;
        bool Found;
      } cases[] = {
          {changed(u'Z'), false},                                        // another letter
          {changed(static_cast<char16_t>(stored[place] + 0x20)), true},  // the same letter in lower case
          {changed(u'\u00C0'), false},                                   // not ASCII
      };
      for (const auto& row : cases) {
        const TBytes indexBytes =
            IndexPlant(data.size(), {{0, 1, KeyHashOf(row.Asked)}}, 3, 1, static_cast<std::uint32_t>(units));
        TExactIndex exact(data, indexBytes);
        ASSERT_TRUE(exact.Open());
        EXPECT_EQ(IndexAnswer(exact.Index, 0, row.Asked).has_value(), row.Found)
            << "units " << units << ", place " << place << ", unit " << static_cast<int>(row.Asked[place]);
      }
    }
  }
}

// Headers that a hand-made index gets wrong by one: the record count, the slot counts.
TEST(LocaleStringIndexFormatTest, AHandMadeHeaderMustHoldItsRecordsInItsDataAndTables) {
  // Two records of 36 bytes: the data holds two records of the least size at most.
  const TBytes data = Joined({RecordBytes(1, u"A", u"a"), RecordBytes(2, u"B", u"b")});
  const std::vector<TPlanted> records = {{0, 1, KeyHashOf(u"A")}, {36, 2, KeyHashOf(u"B")}};
  const struct {
    const char* Why;
    std::uint32_t IdentifierSlots, KeySlots, Count;
    bool Opens;
  } cases[] = {
      {"as the records are", 5, 5, 2, true},
      {"more records than the data can hold, which the tables could", 11, 11, 3, false},
      {"as many key slots as records", 5, 2, 2, false},
      {"as many identifier slots as records", 2, 5, 2, false},
  };
  for (const auto& row : cases) {
    const TBytes indexBytes = IndexPlant(data.size(), records, row.IdentifierSlots, row.Count, 1, row.KeySlots);
    TLocaleStringIndex index;
    EXPECT_EQ(index.Open(data, indexBytes), row.Opens) << row.Why;
  }
}

}  // namespace
