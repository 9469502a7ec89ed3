#include "string_store/LocaleStringIndexFormat.h"

#include <bit>
#include <cstring>

#include "base/TextPointKey.h"
#include "stream/StreamValueRead.h"

namespace {

constexpr std::uint8_t Signature[4] = {'L', 'A', 'S', 'I'};
constexpr std::size_t SignatureSize = sizeof Signature;
constexpr std::size_t VersionOffset = 4;
constexpr std::size_t DataSizeOffset = 8;
constexpr std::size_t RecordCountOffset = 16;
constexpr std::size_t IdentifierSlotsOffsetField = 20;
constexpr std::size_t KeySlotsOffsetField = 24;
constexpr std::size_t TextPointUnitsMaxOffset = 28;
// Record size, identifier, text point length and text length: a record with two empty strings.
constexpr std::uint32_t RecordBytesMin = 32;

std::uint16_t Read16(const std::uint8_t* bytes) { return LittleEndianDecode<std::uint16_t>(bytes); }
std::uint32_t Read32(const std::uint8_t* bytes) { return LittleEndianDecode<std::uint32_t>(bytes); }

// Two ASCII code units, the first in the low half, upper-cased at once: each of "a" to "z" loses
// 0x20. A unit below 0x80 plus 0x1F reaches bit 7 from "a" on, plus 0x05 from "{" on, and neither
// sum carries into the other unit.
std::uint32_t PairUpperCase(std::uint32_t pair) {
  const std::uint32_t fromA = pair + 0x001F001Fu;
  const std::uint32_t beyondZ = pair + 0x00050005u;
  return pair - ((fromA & ~beyondZ & 0x00800080u) >> 2);
}

// A multiplication by the slot count maps the hash's range onto the slots without a division.
std::uint32_t SlotReduce(std::uint32_t hash, std::uint32_t slots) {
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(hash) * slots) >> 32);
}

// The low bits of a slot that hold an offset plus 1 into data of this size; at least one bit of
// hash stays above them, since the data is smaller than 2 GiB.
std::uint32_t OffsetBitsFor(std::size_t dataSize) {
  const auto bits = static_cast<std::uint32_t>(std::bit_width(dataSize));
  return bits == 0 ? 1 : bits;
}

// True when the key at `key` equals the text point at `stored` upper-cased, both `units` code units
// long. Byte for byte first: a host mostly asks in the letter case of the data. Letter case is
// then ignored only for a key that is ASCII, and a stored text point that is not ASCII matches
// only its own units: the packer writes an index only over ASCII text points, whose upper case is
// the same on every platform.
bool KeysEqual(const std::uint8_t* key, const std::uint8_t* stored, std::size_t units, bool bySse2) {
  if (bySse2 ? TextPointUnitsEqualBySse2(key, stored, units) : TextPointUnitsEqualByWords(key, stored, units))
    return true;
  if (!TextPointAscii(key, units)) return false;
  const std::size_t whole = units / 2;
  std::uint32_t differ = 0;
  for (std::size_t index = 0; index < whole; ++index) {
    const std::uint32_t pair = Read32(stored + 4 * index);
    differ |= (PairUpperCase(Read32(key + 4 * index)) ^ PairUpperCase(pair)) | (pair & TextPointPairNotAscii);
  }
  if (units % 2 != 0) {
    const std::uint32_t unit = Read16(stored + 4 * whole);
    differ |= (PairUpperCase(Read16(key + 4 * whole)) ^ PairUpperCase(unit)) | (unit & TextPointPairNotAscii);
  }
  return differ == 0;
}

// The lookup keeps keys that are not ASCII up to this length on its stack; a longer one takes
// memory.
constexpr std::size_t KeyUnitsOnStack = 256;

// A record of the data, checked to lie whole inside it.
struct TRecordView {
  std::uint32_t ID = 0;
  const std::uint8_t* TextPoint = nullptr;
  std::uint32_t TextPointUnits = 0;
  TLocaleStringIndexText Text;
};

// The record at `offset` in the data, whose text point takes `textPointBytes` bytes; false when
// it does not lie whole inside the data as the packer writes it (its size the sum of its fields,
// even string lengths). The 64-bit fields are read as two halves: the data is smaller than 2 GiB,
// so a length with high bits is refused. Inlined into each search, which keeps the tables and the
// record in registers.
[[gnu::always_inline]] inline bool RecordCheck(const TLocaleStringIndexTables& tables, std::uint32_t offset,
                                               std::uint32_t textPointBytes, TRecordView& record) {
  const std::uint8_t* bytes = tables.Data.data() + offset;
  const std::uint8_t* textField = bytes + 24 + textPointBytes;
  // The bytes after the size field: the identifier, the two lengths and the two strings.
  const std::uint32_t recordSize = Read32(bytes);
  const std::uint32_t textBytes = recordSize - (RecordBytesMin - 8) - textPointBytes;
  // Each test in full, joined without a branch between them: the record is whole nearly always.
  // The text point's length is known, so the text's field lies inside the data: the caller has
  // checked that.
  const bool broken = ((Read32(bytes + 4) | Read32(bytes + 20)) != 0) | (Read32(bytes + 16) != textPointBytes) |
                      (recordSize > tables.Data.size() - offset - 8) |
                      (recordSize < RecordBytesMin - 8 + textPointBytes) | (Read32(textField) != textBytes) |
                      (Read32(textField + 4) != 0) | (((textPointBytes | textBytes) & 1) != 0);
  if (broken) return false;
  record.ID = Read32(bytes + 8);
  record.TextPoint = bytes + 24;
  record.TextPointUnits = textPointBytes / 2;
  record.Text = {textField + 8, textBytes};
  return true;
}

// True when a record of the smallest size with a text point of `textPointBytes` bytes fits in the
// data from `offset` on, so that its fields may be read.
bool RecordFits(const TLocaleStringIndexTables& tables, std::uint32_t offset, std::uint32_t textPointBytes) {
  const std::size_t size = tables.Data.size();
  return size >= RecordBytesMin && offset <= size - RecordBytesMin && textPointBytes <= size - RecordBytesMin - offset;
}

// The record at `offset`, its text point's length read from it.
[[gnu::always_inline]] inline bool RecordRead(const TLocaleStringIndexTables& tables, std::uint32_t offset,
                                              TRecordView& record) {
  if (!RecordFits(tables, offset, 0)) return false;
  const std::uint32_t textPointBytes = Read32(tables.Data.data() + offset + 16);
  return RecordFits(tables, offset, textPointBytes) && RecordCheck(tables, offset, textPointBytes, record);
}

// The first whole record, from the slot where the search for `hash` starts on to the empty slot
// that ends it, whose slot carries the hash's bits and which `matches`. Bounded, for tables without
// an empty slot.
// `read(offset, record)` reads the record that a slot leads to.
template <typename TRead, typename TMatch>
bool SlotsSearch(const TLocaleStringIndexTables& tables, const std::uint8_t* slotsAt, std::uint32_t slots,
                 std::uint32_t hash, TRead read, TMatch matches, TRecordView& record) {
  const std::uint32_t offsetBits = tables.OffsetBits;
  const std::uint32_t offsetMask = (std::uint32_t{1} << offsetBits) - 1;
  const std::uint32_t hashBits = hash & (~std::uint32_t{0} >> offsetBits);
  std::uint32_t slot = SlotReduce(hash, slots);
  for (std::uint32_t step = 0; step < slots; ++step) {
    const std::uint32_t value = Read32(slotsAt + LocaleStringIndexSlotSize * slot);
    if (value == 0) return false;
    // An offset field of 0 gives the highest offset, which no record fits.
    if ((value >> offsetBits) == hashBits && read((value & offsetMask) - 1, record) && matches(record)) return true;
    if (++slot == slots) slot = 0;
  }
  return false;
}

bool IdentifierFind(const TLocaleStringIndexTables& tables, std::uint32_t id, TRecordView& record) {
  return SlotsSearch(
      tables, tables.IdentifierSlotsAt, tables.IdentifierSlots, IdentifierHash(id),
      [&tables](std::uint32_t offset, TRecordView& candidate) { return RecordRead(tables, offset, candidate); },
      [id](const TRecordView& candidate) { return candidate.ID == id; }, record);
}

// The text of the record whose key is that of the key of `units` code units at `key`.
bool KeyFind(const TLocaleStringIndexTables& tables, const std::uint8_t* key, std::size_t units, std::uint32_t hash,
             TLocaleStringIndexText& text) {
  // Only a record whose text point is as long as the key can match: the text's field, which
  // follows the text point, is then read together with the record's head rather than after it.
  const auto textPointBytes = static_cast<std::uint32_t>(2 * units);
  TRecordView record;
  if (!SlotsSearch(
          tables, tables.KeySlotsAt, tables.KeySlots, hash,
          [&tables, textPointBytes](std::uint32_t offset, TRecordView& candidate) {
            return RecordFits(tables, offset, textPointBytes) && RecordCheck(tables, offset, textPointBytes, candidate);
          },
          [key, units, &tables](const TRecordView& candidate) {
            return KeysEqual(key, candidate.TextPoint, units, tables.KeysBySse2);
          },
          record))
    return false;
  text = record.Text;
  return true;
}

// The parts of the index `index` over the string data `data`, when its header matches the data.
bool TablesFind(std::span<const std::uint8_t> data, std::span<const std::uint8_t> index,
                TLocaleStringIndexTables& tables) {
  if (index.size() < LocaleStringIndexHeaderSize || std::memcmp(index.data(), Signature, SignatureSize) != 0)
    return false;
  const auto field = [&](std::size_t offset) { return Read32(index.data() + offset); };
  const std::uint32_t count = field(RecordCountOffset);
  const std::uint32_t identifierSlots = field(IdentifierSlotsOffsetField);
  const std::uint32_t keySlots = field(KeySlotsOffsetField);
  const std::uint64_t size = LocaleStringIndexHeaderSize + std::uint64_t{LocaleStringIndexSlotSize} * identifierSlots +
                             std::uint64_t{LocaleStringIndexSlotSize} * keySlots;
  // Every search ends at an empty slot; every record takes at least RecordBytesMin bytes of the
  // data.
  if (field(VersionOffset) != LocaleStringIndexVersion || field(DataSizeOffset) != data.size() ||
      data.size() > LocaleStringIndexDataSizeMax || count > data.size() / RecordBytesMin ||
      (count == 0 && !data.empty()) || identifierSlots <= count || keySlots <= count || size != index.size())
    return false;
  const std::uint8_t* identifierSlotsAt = index.data() + LocaleStringIndexHeaderSize;
  tables = {data,
            index,
            count,
            identifierSlots,
            keySlots,
            field(TextPointUnitsMaxOffset),
            OffsetBitsFor(data.size()),
            ProcessorHasSse2(),
            identifierSlotsAt,
            identifierSlotsAt + LocaleStringIndexSlotSize * identifierSlots};
  return true;
}

// The text of the record whose key is that of the text point of `units` code units at `bytes`
// that is not ASCII, upper-cased by the platform into `key`, as the store makes its keys. Only a
// key that is ASCII then can equal a record's.
bool NormalizedKeyFind(const TLocaleStringIndexTables& tables, const std::uint8_t* bytes, std::size_t units,
                       char16_t* key, TLocaleStringIndexText& text) {
  for (std::size_t index = 0; index < units; ++index) key[index] = Read16(bytes + 2 * index);
  TextPointNormalize(key, units);
  if constexpr (std::endian::native != std::endian::little) {
    for (std::size_t index = 0; index < units; ++index)
      key[index] = static_cast<char16_t>((key[index] >> 8) | (key[index] << 8));
  }
  const auto* keyBytes = reinterpret_cast<const std::uint8_t*>(key);
  return TextPointAscii(keyBytes, units) && KeyFind(tables, keyBytes, units, TextPointKeyHash(keyBytes, units), text);
}

}  // namespace

std::uint32_t LocaleStringIndexSlotStart(std::uint32_t Hash, std::uint32_t Slots) { return SlotReduce(Hash, Slots); }

std::uint32_t LocaleStringIndexSlotValue(std::uint32_t Hash, std::uint32_t Offset, std::size_t DataSize) {
  const std::uint32_t offsetBits = OffsetBitsFor(DataSize);
  return ((Hash & (~std::uint32_t{0} >> offsetBits)) << offsetBits) | (Offset + 1);
}

std::uint32_t LocaleStringIndexChecksum(std::span<const std::uint8_t> Data) {
  std::uint32_t checksum = 0x811C9DC5u;
  for (const std::uint8_t byte : Data) checksum = (checksum ^ byte) * 0x01000193u;
  return checksum;
}

bool TLocaleStringIndex::Open(std::span<const std::uint8_t> Data, std::span<const std::uint8_t> Index) {
  TLocaleStringIndexTables tables;
  if (!TablesFind(Data, Index, tables)) {
    Close();
    return false;
  }
  Tables = tables;
  return true;
}

void TLocaleStringIndex::Close() {
  Tables = {};
  MemoryRelease();
}

void TLocaleStringIndex::MemoryRelease() { Key.Clear(); }

TLocaleStringIndexFind TLocaleStringIndex::TextFindShared(std::uint32_t ID, const std::uint8_t* TextPointBytes,
                                                          std::size_t Units, TLocaleStringIndexText& Text) const {
  // A closed index has tables of no slots, in which every search misses.
  TRecordView record;
  if (ID != 0) {
    if (!IdentifierFind(Tables, ID, record)) return TLocaleStringIndexFind::Missed;
    Text = record.Text;
    return TLocaleStringIndexFind::Found;
  }
  // No record's text point is longer: such a key cannot match, and is not copied either.
  if (Units == 0 || Units > Tables.TextPointUnitsMax) return TLocaleStringIndexFind::Missed;
  // As the host gave it first: it is ASCII nearly always, and then needs no upper case of its own.
  if (KeyFind(Tables, TextPointBytes, Units, TextPointKeyHash(TextPointBytes, Units), Text))
    return TLocaleStringIndexFind::Found;
  if (TextPointAscii(TextPointBytes, Units)) return TLocaleStringIndexFind::Missed;
  if (Units > KeyUnitsOnStack) return TLocaleStringIndexFind::NeedsMemory;
  char16_t key[KeyUnitsOnStack];
  return NormalizedKeyFind(Tables, TextPointBytes, Units, key, Text) ? TLocaleStringIndexFind::Found
                                                                     : TLocaleStringIndexFind::Missed;
}

bool TLocaleStringIndex::TextFind(std::uint32_t ID, const std::uint8_t* TextPointBytes, std::size_t Units,
                                  TLocaleStringIndexText& Text) {
  const TLocaleStringIndexFind found = TextFindShared(ID, TextPointBytes, Units, Text);
  if (found != TLocaleStringIndexFind::NeedsMemory) return found == TLocaleStringIndexFind::Found;
  if (!Key.Resize(Units)) return false;
  return NormalizedKeyFind(Tables, TextPointBytes, Units, Key.begin(), Text);
}
