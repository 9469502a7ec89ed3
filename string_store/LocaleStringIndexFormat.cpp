#include "string_store/LocaleStringIndexFormat.h"

#include <bit>
#include <cstring>

#include "stream/StreamValueRead.h"
#include "base/TextPointKey.h"

// A lookup calls only this file's own functions: in the Linux build the library is a shared object,
// whose public functions may be interposed and so are never inlined.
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

constexpr std::uint32_t HashPrime = 0x01000193u;
// The bits that a pair of code units has set when one of them is not ASCII.
constexpr std::uint32_t PairNotAscii = 0xFF80FF80u;

std::uint16_t Read16(const std::uint8_t* bytes) { return LittleEndianDecode<std::uint16_t>(bytes); }
std::uint32_t Read32(const std::uint8_t* bytes) { return LittleEndianDecode<std::uint32_t>(bytes); }
std::uint64_t Read64(const std::uint8_t* bytes) { return LittleEndianDecode<std::uint64_t>(bytes); }

std::uint32_t HashMix(std::uint32_t hash) {
  hash ^= hash >> 16;
  hash *= 0x85EBCA6Bu;
  hash ^= hash >> 13;
  hash *= 0xC2B2AE35u;
  return hash ^ (hash >> 16);
}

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

// True when the key's upper-cased pairs equal the text point at `textPoint` upper-cased. A text
// point that is not ASCII matches nothing: the packer writes an index only over ASCII text points,
// whose upper case is the same on every platform.
bool KeysEqual(const std::uint32_t* pairs, const std::uint8_t* textPoint, std::size_t units) {
  std::uint32_t differ = 0;
  const std::size_t whole = units / 2;
  for (std::size_t index = 0; index < whole; ++index) {
    const std::uint32_t stored = Read32(textPoint + 4 * index);
    differ |= (pairs[index] ^ PairUpperCase(stored)) | (stored & PairNotAscii);
  }
  if (units % 2 != 0) {
    const std::uint32_t stored = Read16(textPoint + 4 * whole);
    differ |= (pairs[whole] ^ PairUpperCase(stored)) | (stored & PairNotAscii);
  }
  return differ == 0;
}

// A key as pairs of upper-cased code units, the first unit in the low half and an odd last unit
// alone. False when a unit is not ASCII; the pairs are then not to be used.
bool KeyPairsMake(const std::uint8_t* bytes, std::size_t units, std::uint32_t* pairs) {
  std::uint32_t seen = 0;
  const std::size_t whole = units / 2;
  for (std::size_t index = 0; index < whole; ++index) {
    const std::uint32_t pair = Read32(bytes + 4 * index);
    seen |= pair;
    pairs[index] = PairUpperCase(pair);
  }
  if (units % 2 != 0) {
    const std::uint32_t unit = Read16(bytes + 4 * whole);
    seen |= unit;
    pairs[whole] = PairUpperCase(unit);
  }
  return (seen & PairNotAscii) == 0;
}

std::size_t KeyPairCount(std::size_t units) { return (units + 1) / 2; }

// The hash of a key's pairs, taken four lanes at a time so that the multiplications overlap; fed
// in parts whose pair counts are multiples of four, except the last.
struct TKeyHashLanes {
  explicit TKeyHashLanes(std::size_t units) : First(0x811C9DC5u ^ static_cast<std::uint32_t>(units)) {}
  void Add(const std::uint32_t* pairs, std::size_t count) {
    // The lanes in locals, not an array: the compiler keeps them in registers.
    std::uint32_t first = First, second = Second, third = Third, fourth = Fourth;
    std::size_t index = 0;
    for (; index + 4 <= count; index += 4) {
      first = (first ^ pairs[index]) * HashPrime;
      second = (second ^ pairs[index + 1]) * HashPrime;
      third = (third ^ pairs[index + 2]) * HashPrime;
      fourth = (fourth ^ pairs[index + 3]) * HashPrime;
    }
    if (index < count) first = (first ^ pairs[index++]) * HashPrime;
    if (index < count) second = (second ^ pairs[index++]) * HashPrime;
    if (index < count) third = (third ^ pairs[index]) * HashPrime;
    First = first, Second = second, Third = third, Fourth = fourth;
  }
  std::uint32_t Hash() const {
    return HashMix(First + Second * 0x27D4EB2Fu + Third * 0x165667B1u + Fourth * 0x9E3779B1u);
  }
  std::uint32_t First;
  std::uint32_t Second = 0x9E3779B9u;
  std::uint32_t Third = 0x85EBCA6Bu;
  std::uint32_t Fourth = 0xC2B2AE35u;
};

// The lookup keeps the pairs of keys up to this length on its stack; a longer one takes memory.
constexpr std::size_t KeyPairsOnStack = 128;

// Multiplied by the golden ratio's fraction: consecutive identifiers land far apart.
std::uint32_t IdentifierSlotStart(std::uint32_t id, std::uint32_t slots) { return SlotReduce(id * 0x9E3779B1u, slots); }

// A record of the data, checked to fill the bytes up to the next record's offset exactly.
struct TRecordView {
  std::uint32_t ID = 0;
  const std::uint8_t* TextPoint = nullptr;
  std::uint32_t TextPointUnits = 0;
  TLocaleStringIndexText Text;
};

std::uint32_t IndexField(const TLocaleStringIndexTables& tables, std::size_t offset) {
  return Read32(tables.Index.data() + offset);
}

// The record at `position`; false when it is not whole, as the packer writes it, or its identifier
// is not the index's.
bool RecordRead(const TLocaleStringIndexTables& tables, std::uint32_t position, TRecordView& record) {
  if (position >= tables.RecordCount) return false;
  const std::size_t entry = LocaleStringIndexHeaderSize + LocaleStringIndexRecordSize * position;
  const std::uint32_t offset = IndexField(tables, entry);
  const std::uint32_t id = IndexField(tables, entry + 4);
  const std::size_t end =
      position + 1 < tables.RecordCount ? IndexField(tables, entry + LocaleStringIndexRecordSize) : tables.Data.size();
  if (end > tables.Data.size() || offset > end || end - offset < RecordBytesMin) return false;
  const std::uint8_t* bytes = tables.Data.data() + offset;
  const std::uint64_t length = end - offset;
  if (Read64(bytes) != length - 8 || static_cast<std::uint32_t>(Read64(bytes + 8)) != id) return false;
  const std::uint64_t textPointBytes = Read64(bytes + 16);
  if (textPointBytes > length - RecordBytesMin || textPointBytes % 2 != 0) return false;
  const std::uint64_t textBytes = Read64(bytes + 24 + textPointBytes);
  if (textBytes != length - RecordBytesMin - textPointBytes || textBytes % 2 != 0) return false;
  record.ID = id;
  record.TextPoint = bytes + 24;
  record.TextPointUnits = static_cast<std::uint32_t>(textPointBytes / 2);
  record.Text = {bytes + RecordBytesMin + textPointBytes, static_cast<std::uint32_t>(textBytes)};
  return true;
}

// The one record whose identifier is `id`; false for none or more than one.
bool IdentifierFind(const TLocaleStringIndexTables& tables, std::uint32_t id, TRecordView& record) {
  std::uint32_t slot = IdentifierSlotStart(id, tables.IdentifierSlots);
  std::uint32_t found = LocaleStringIndexSlotEmpty;
  // On to the empty slot that ends the search: a second record with the identifier makes the
  // answer ambiguous. Bounded, for tables without an empty slot.
  for (std::uint32_t step = 0; step < tables.IdentifierSlots; ++step) {
    const std::size_t at = tables.IdentifierSlotsOffset + LocaleStringIndexSlotSize * slot;
    const std::uint32_t position = IndexField(tables, at + 4);
    if (position == LocaleStringIndexSlotEmpty) break;
    if (IndexField(tables, at) == id) {
      if (found != LocaleStringIndexSlotEmpty) return false;
      found = position;
    }
    if (++slot == tables.IdentifierSlots) slot = 0;
  }
  return RecordRead(tables, found, record) && record.ID == id;
}

// The one record whose key equals the key of these upper-cased pairs; false for none or more than
// one.
bool KeyFind(const TLocaleStringIndexTables& tables, const std::uint32_t* pairs, std::uint32_t units,
             std::uint32_t hash, TRecordView& record) {
  std::uint32_t slot = SlotReduce(hash, tables.KeySlots);
  bool found = false;
  for (std::uint32_t step = 0; step < tables.KeySlots; ++step) {
    const std::size_t at = tables.KeySlotsOffset + LocaleStringIndexSlotSize * slot;
    const std::uint32_t position = IndexField(tables, at + 4);
    if (position == LocaleStringIndexSlotEmpty) break;
    TRecordView candidate;
    if (IndexField(tables, at) == hash && RecordRead(tables, position, candidate) &&
        candidate.TextPointUnits == units && KeysEqual(pairs, candidate.TextPoint, units)) {
      // Two records with one key: which one the store finds depends on its cursor.
      if (found) return false;
      found = true;
      record = candidate;
    }
    if (++slot == tables.KeySlots) slot = 0;
  }
  return found;
}

}  // namespace

bool LocaleStringIndexKeyHash(const std::uint8_t* Bytes, std::size_t Units, std::uint32_t& Hash) {
  TKeyHashLanes lanes(Units);
  std::uint32_t pairs[KeyPairsOnStack];
  bool ascii = true;
  for (std::size_t done = 0; done < Units; done += 2 * KeyPairsOnStack) {
    const std::size_t part = Units - done < 2 * KeyPairsOnStack ? Units - done : 2 * KeyPairsOnStack;
    ascii = KeyPairsMake(Bytes + 2 * done, part, pairs) && ascii;
    lanes.Add(pairs, KeyPairCount(part));
  }
  Hash = lanes.Hash();
  return ascii;
}

std::uint32_t LocaleStringIndexIdentifierSlot(std::uint32_t ID, std::uint32_t Slots) {
  return IdentifierSlotStart(ID, Slots);
}

std::uint32_t LocaleStringIndexKeySlot(std::uint32_t Hash, std::uint32_t Slots) { return SlotReduce(Hash, Slots); }

std::uint32_t LocaleStringIndexChecksum(std::span<const std::uint8_t> Data) {
  std::uint32_t checksum = 0x811C9DC5u;
  for (const std::uint8_t byte : Data) checksum = (checksum ^ byte) * HashPrime;
  return checksum;
}

bool TLocaleStringIndex::Open(std::span<const std::uint8_t> Data, std::span<const std::uint8_t> Index) {
  Close();
  if (Index.size() < LocaleStringIndexHeaderSize || std::memcmp(Index.data(), Signature, SignatureSize) != 0)
    return false;
  const auto field = [&](std::size_t offset) { return Read32(Index.data() + offset); };
  const std::uint32_t count = field(RecordCountOffset);
  const std::uint32_t identifierSlots = field(IdentifierSlotsOffsetField);
  const std::uint32_t keySlots = field(KeySlotsOffsetField);
  const std::uint64_t size = LocaleStringIndexHeaderSize + std::uint64_t{LocaleStringIndexRecordSize} * count +
                             std::uint64_t{LocaleStringIndexSlotSize} * identifierSlots +
                             std::uint64_t{LocaleStringIndexSlotSize} * keySlots;
  // Every search ends at an empty slot; every record takes at least RecordBytesMin bytes of the
  // data, and the first one starts it.
  if (field(VersionOffset) != LocaleStringIndexVersion || field(DataSizeOffset) != Data.size() ||
      count > Data.size() / RecordBytesMin || (count == 0 && !Data.empty()) || identifierSlots <= count ||
      keySlots <= count || size != Index.size() || (count != 0 && field(LocaleStringIndexHeaderSize) != 0))
    return false;
  Tables = {
      Data,
      Index,
      count,
      identifierSlots,
      keySlots,
      field(TextPointUnitsMaxOffset),
      LocaleStringIndexHeaderSize + LocaleStringIndexRecordSize * count,
      LocaleStringIndexHeaderSize + LocaleStringIndexRecordSize * count + LocaleStringIndexSlotSize * identifierSlots};
  IsOpened = true;
  return true;
}

void TLocaleStringIndex::Close() {
  Tables = {};
  IsOpened = false;
  Key.Clear();
  KeyPairs.Clear();
}

bool TLocaleStringIndex::TextFind(std::uint32_t ID, const std::uint8_t* TextPointBytes, std::size_t Units,
                                  TLocaleStringIndexText& Text) {
  if (!IsOpened) return false;
  TRecordView record;
  if (ID != 0) {
    if (!IdentifierFind(Tables, ID, record)) return false;
    Text = record.Text;
    return true;
  }
  // No record's text point is longer: such a key cannot match, and is not copied either.
  if (Units == 0 || Units > Tables.TextPointUnitsMax) return false;
  std::uint32_t stackPairs[KeyPairsOnStack];
  std::uint32_t* pairs = stackPairs;
  if (KeyPairCount(Units) > KeyPairsOnStack) {
    if (!KeyPairs.Resize(KeyPairCount(Units))) return false;
    pairs = KeyPairs.begin();
  }
  if (!KeyPairsMake(TextPointBytes, Units, pairs)) {
    // Not ASCII: upper-cased by the platform, as the store makes its keys. Only a key that is
    // ASCII then can equal a record's.
    if (!Key.Resize(Units)) return false;
    for (std::size_t index = 0; index < Units; ++index) Key[index] = Read16(TextPointBytes + 2 * index);
    TextPointNormalize(Key.begin(), Units);
    if constexpr (std::endian::native != std::endian::little) {
      for (char16_t& unit : Key) unit = static_cast<char16_t>((unit >> 8) | (unit << 8));
    }
    if (!KeyPairsMake(reinterpret_cast<const std::uint8_t*>(Key.begin()), Units, pairs)) return false;
  }
  TKeyHashLanes lanes(Units);
  lanes.Add(pairs, KeyPairCount(Units));
  if (!KeyFind(Tables, pairs, static_cast<std::uint32_t>(Units), lanes.Hash(), record)) return false;
  Text = record.Text;
  return true;
}
