#include "string_store/LocaleStringIndexFormat.h"

#include <bit>
#include <cstring>

#include "base/TextPointKey.h"
#include "stream/StreamValueRead.h"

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

std::size_t KeyPairCount(std::size_t units) { return (units + 1) / 2; }

// The hash of a key's upper-cased pairs, taken four lanes at a time so that the multiplications
// overlap. The key is read once: each pair is upper-cased, kept for the comparison and hashed in
// the same step.
struct TKeyHashLanes {
  explicit TKeyHashLanes(std::size_t units) : First(0x811C9DC5u ^ static_cast<std::uint32_t>(units)) {}
  // Pairs of `units` code units at `bytes` into `pairs`; fed in parts of a multiple of eight units,
  // except the last. False when a unit is not ASCII; the pairs and the hash are then not to be used.
  bool Add(const std::uint8_t* bytes, std::size_t units, std::uint32_t* pairs) {
    // The lanes in locals, not an array: the compiler keeps them in registers.
    std::uint32_t first = First, second = Second, third = Third, fourth = Fourth, seen = 0;
    const std::size_t whole = units / 2;
    std::size_t index = 0;
    for (; index + 4 <= whole; index += 4) {
      const std::uint32_t a = Read32(bytes + 4 * index), b = Read32(bytes + 4 * index + 4);
      const std::uint32_t c = Read32(bytes + 4 * index + 8), d = Read32(bytes + 4 * index + 12);
      seen |= a | b | c | d;
      pairs[index] = PairUpperCase(a);
      pairs[index + 1] = PairUpperCase(b);
      pairs[index + 2] = PairUpperCase(c);
      pairs[index + 3] = PairUpperCase(d);
      first = (first ^ pairs[index]) * HashPrime;
      second = (second ^ pairs[index + 1]) * HashPrime;
      third = (third ^ pairs[index + 2]) * HashPrime;
      fourth = (fourth ^ pairs[index + 3]) * HashPrime;
    }
    // The rest, up to four pairs with an odd last unit alone, each into the next lane.
    std::uint32_t rest[4] = {};
    const std::size_t count = KeyPairCount(units) - index;
    for (std::size_t lane = 0; lane < count; ++lane) {
      const std::size_t at = 4 * (index + lane);
      const std::uint32_t pair = index + lane < whole ? Read32(bytes + at) : Read16(bytes + at);
      seen |= pair;
      rest[lane] = pairs[index + lane] = PairUpperCase(pair);
    }
    if (count > 0) first = (first ^ rest[0]) * HashPrime;
    if (count > 1) second = (second ^ rest[1]) * HashPrime;
    if (count > 2) third = (third ^ rest[2]) * HashPrime;
    if (count > 3) fourth = (fourth ^ rest[3]) * HashPrime;
    First = first, Second = second, Third = third, Fourth = fourth;
    return (seen & PairNotAscii) == 0;
  }
  // Never 0, which marks an empty key slot.
  std::uint32_t Hash() const {
    return HashMix(First + Second * 0x27D4EB2Fu + Third * 0x165667B1u + Fourth * 0x9E3779B1u) | 1u;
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

// A record of the data, checked to lie whole inside it.
struct TRecordView {
  const std::uint8_t* TextPoint = nullptr;
  std::uint32_t TextPointUnits = 0;
  TLocaleStringIndexText Text;
};

// The record at `offset` in the data; false when it does not lie whole inside the data as the
// packer writes it (its size the sum of its fields, even string lengths). The 64-bit fields are
// read as two halves: the data is smaller than 4 GiB, so a length with high bits is refused.
bool RecordRead(const TLocaleStringIndexTables& tables, std::uint32_t offset, TRecordView& record) {
  const std::size_t size = tables.Data.size();
  if (size < RecordBytesMin || offset > size - RecordBytesMin) return false;
  const std::uint8_t* bytes = tables.Data.data() + offset;
  // The bytes after the size field: the identifier, the two lengths and the two strings.
  const std::uint32_t recordSize = Read32(bytes);
  const std::uint32_t textPointBytes = Read32(bytes + 16);
  if ((Read32(bytes + 4) | Read32(bytes + 20)) != 0 || recordSize > size - offset - 8 ||
      recordSize < RecordBytesMin - 8 || textPointBytes > recordSize - (RecordBytesMin - 8) || textPointBytes % 2 != 0)
    return false;
  const std::uint32_t textBytes = recordSize - (RecordBytesMin - 8) - textPointBytes;
  const std::uint8_t* textField = bytes + 24 + textPointBytes;
  if (Read32(textField) != textBytes || Read32(textField + 4) != 0 || textBytes % 2 != 0) return false;
  record.TextPoint = bytes + 24;
  record.TextPointUnits = textPointBytes / 2;
  record.Text = {textField + 8, textBytes};
  return true;
}

// The identifier of the record at `offset`, whose size RecordRead has checked: the low 32 bits
// count, as in the store.
std::uint32_t RecordIdentifier(const TLocaleStringIndexTables& tables, std::uint32_t offset) {
  return Read32(tables.Data.data() + offset + 8);
}

// The one record whose identifier is `id`; false for none or more than one.
bool IdentifierFind(const TLocaleStringIndexTables& tables, std::uint32_t id, TRecordView& record) {
  const std::uint8_t* const slots = tables.IdentifierSlotsAt;
  std::uint32_t slot = IdentifierSlotStart(id, tables.IdentifierSlots);
  std::uint32_t matches = 0;
  std::uint32_t offset = 0;
  // On to the empty slot that ends the search: a second record with the identifier makes the
  // answer ambiguous. Bounded, for tables without an empty slot.
  for (std::uint32_t step = 0; step < tables.IdentifierSlots; ++step) {
    const std::uint32_t value = Read32(slots + LocaleStringIndexSlotSize * slot);
    if (value == 0) break;
    if (value == id) {
      ++matches;
      offset = Read32(slots + LocaleStringIndexSlotSize * slot + 4);
    }
    if (++slot == tables.IdentifierSlots) slot = 0;
  }
  return matches == 1 && RecordRead(tables, offset, record) && RecordIdentifier(tables, offset) == id;
}

// The one record whose key equals the key of these upper-cased pairs; false for none or more than
// one.
bool KeyFind(const TLocaleStringIndexTables& tables, const std::uint32_t* pairs, std::uint32_t units,
             std::uint32_t hash, TRecordView& record) {
  const std::uint8_t* const slots = tables.KeySlotsAt;
  std::uint32_t slot = SlotReduce(hash, tables.KeySlots);
  bool found = false;
  for (std::uint32_t step = 0; step < tables.KeySlots; ++step) {
    const std::uint32_t value = Read32(slots + LocaleStringIndexSlotSize * slot);
    if (value == 0) break;
    TRecordView candidate;
    if (value == hash && RecordRead(tables, Read32(slots + LocaleStringIndexSlotSize * slot + 4), candidate) &&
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
      count > data.size() / RecordBytesMin || (count == 0 && !data.empty()) || identifierSlots <= count ||
      keySlots <= count || size != index.size())
    return false;
  const std::uint8_t* identifierSlotsAt = index.data() + LocaleStringIndexHeaderSize;
  tables = {data,
            index,
            count,
            identifierSlots,
            keySlots,
            field(TextPointUnitsMaxOffset),
            identifierSlotsAt,
            identifierSlotsAt + LocaleStringIndexSlotSize * identifierSlots};
  return true;
}

// The text of the one record whose key is that of the text point of `units` code units at
// `bytes`: its pairs go to `pairs`, and to `key` its units upper-cased by the platform when the
// text point is not ASCII.
bool KeyLookup(const TLocaleStringIndexTables& tables, const std::uint8_t* bytes, std::size_t units,
               std::uint32_t* pairs, char16_t* key, TLocaleStringIndexText& text) {
  TKeyHashLanes lanes(units);
  if (!lanes.Add(bytes, units, pairs)) {
    // Not ASCII: upper-cased by the platform, as the store makes its keys. Only a key that is
    // ASCII then can equal a record's.
    for (std::size_t index = 0; index < units; ++index) key[index] = Read16(bytes + 2 * index);
    TextPointNormalize(key, units);
    if constexpr (std::endian::native != std::endian::little) {
      for (std::size_t index = 0; index < units; ++index)
        key[index] = static_cast<char16_t>((key[index] >> 8) | (key[index] << 8));
    }
    lanes = TKeyHashLanes(units);
    if (!lanes.Add(reinterpret_cast<const std::uint8_t*>(key), units, pairs)) return false;
  }
  TRecordView record;
  if (!KeyFind(tables, pairs, static_cast<std::uint32_t>(units), lanes.Hash(), record)) return false;
  text = record.Text;
  return true;
}

}  // namespace

bool LocaleStringIndexKeyHash(const std::uint8_t* Bytes, std::size_t Units, std::uint32_t& Hash) {
  TKeyHashLanes lanes(Units);
  std::uint32_t pairs[KeyPairsOnStack];
  bool ascii = true;
  for (std::size_t done = 0; done < Units; done += 2 * KeyPairsOnStack) {
    const std::size_t part = Units - done < 2 * KeyPairsOnStack ? Units - done : 2 * KeyPairsOnStack;
    ascii = lanes.Add(Bytes + 2 * done, part, pairs) && ascii;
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
  TLocaleStringIndexTables tables;
  if (!TablesFind(Data, Index, tables)) {
    Close();
    return false;
  }
  Tables = tables;
  IsOpened = true;
  return true;
}

void TLocaleStringIndex::Close() {
  Tables = {};
  IsOpened = false;
  MemoryRelease();
}

void TLocaleStringIndex::MemoryRelease() {
  Key.Clear();
  KeyPairs.Clear();
}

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
  if (Units > 2 * KeyPairsOnStack) return TLocaleStringIndexFind::NeedsMemory;
  std::uint32_t pairs[KeyPairsOnStack];
  char16_t key[2 * KeyPairsOnStack];
  return KeyLookup(Tables, TextPointBytes, Units, pairs, key, Text) ? TLocaleStringIndexFind::Found
                                                                    : TLocaleStringIndexFind::Missed;
}

bool TLocaleStringIndex::TextFind(std::uint32_t ID, const std::uint8_t* TextPointBytes, std::size_t Units,
                                  TLocaleStringIndexText& Text) {
  const TLocaleStringIndexFind found = TextFindShared(ID, TextPointBytes, Units, Text);
  if (found != TLocaleStringIndexFind::NeedsMemory) return found == TLocaleStringIndexFind::Found;
  if (!KeyPairs.Resize(KeyPairCount(Units)) || !Key.Resize(Units)) return false;
  return KeyLookup(Tables, TextPointBytes, Units, KeyPairs.begin(), Key.begin(), Text);
}
