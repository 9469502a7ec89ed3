#include "string_store/LocaleStringIndexFormat.h"

#include <bit>
#include <cstring>

#include "stream/StreamValueRead.h"
#include "base/TextPointKey.h"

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

// True when the ASCII key of `units` units at `key` equals the text point at `textPoint`
// upper-cased. A text point that is not ASCII matches nothing: the packer writes an index only
// over ASCII text points, whose upper case is the same on every platform.
bool KeysEqual(const std::uint8_t* key, const std::uint8_t* textPoint, std::size_t units) {
  std::uint32_t differ = 0;
  std::size_t index = 0;
  for (; index + 2 <= units; index += 2) {
    const std::uint32_t stored = Read32(textPoint + 2 * index);
    differ |= (PairUpperCase(Read32(key + 2 * index)) ^ PairUpperCase(stored)) | (stored & PairNotAscii);
  }
  if (index < units) {
    const std::uint32_t stored = Read16(textPoint + 2 * index);
    differ |= (PairUpperCase(Read16(key + 2 * index)) ^ PairUpperCase(stored)) | (stored & PairNotAscii);
  }
  return differ == 0;
}

}  // namespace

bool LocaleStringIndexKeyHash(const std::uint8_t* Bytes, std::size_t Units, std::uint32_t& Hash) {
  // Two pairs of units a step into two hashes, so that their multiplications overlap.
  std::uint32_t first = 0x811C9DC5u ^ static_cast<std::uint32_t>(Units);
  std::uint32_t second = 0x9E3779B9u;
  std::uint32_t seen = 0;
  std::size_t index = 0;
  for (; index + 4 <= Units; index += 4) {
    const std::uint32_t low = Read32(Bytes + 2 * index);
    const std::uint32_t high = Read32(Bytes + 2 * index + 4);
    seen |= low | high;
    first = (first ^ PairUpperCase(low)) * HashPrime;
    second = (second ^ PairUpperCase(high)) * HashPrime;
  }
  if (index + 2 <= Units) {
    const std::uint32_t pair = Read32(Bytes + 2 * index);
    seen |= pair;
    first = (first ^ PairUpperCase(pair)) * HashPrime;
    index += 2;
  }
  if (index < Units) {
    const std::uint32_t unit = Read16(Bytes + 2 * index);
    seen |= unit;
    second = (second ^ PairUpperCase(unit)) * HashPrime;
  }
  Hash = HashMix(first ^ HashMix(second));
  return (seen & PairNotAscii) == 0;
}

std::uint32_t LocaleStringIndexIdentifierSlot(std::uint32_t ID, std::uint32_t Slots) {
  return SlotReduce(HashMix(ID), Slots);
}

std::uint32_t LocaleStringIndexKeySlot(std::uint32_t Hash, std::uint32_t Slots) { return SlotReduce(Hash, Slots); }

std::uint32_t LocaleStringIndexChecksum(std::span<const std::uint8_t> Data) {
  std::uint32_t checksum = 0x811C9DC5u;
  for (const std::uint8_t byte : Data) checksum = (checksum ^ byte) * HashPrime;
  return checksum;
}

std::uint32_t TLocaleStringIndex::Field(std::size_t offset) const { return Read32(Index.data() + offset); }

bool TLocaleStringIndex::Open(std::span<const std::uint8_t> DataBytes, std::span<const std::uint8_t> IndexBytes) {
  Close();
  if (IndexBytes.size() < LocaleStringIndexHeaderSize || std::memcmp(IndexBytes.data(), Signature, SignatureSize) != 0)
    return false;
  Index = IndexBytes;
  const std::uint32_t count = Field(RecordCountOffset);
  const std::uint32_t identifierSlots = Field(IdentifierSlotsOffsetField);
  const std::uint32_t keySlots = Field(KeySlotsOffsetField);
  const std::uint64_t size = LocaleStringIndexHeaderSize + std::uint64_t{LocaleStringIndexRecordSize} * count +
                             std::uint64_t{LocaleStringIndexSlotSize} * identifierSlots +
                             std::uint64_t{LocaleStringIndexSlotSize} * keySlots;
  // Every search ends at an empty slot; every record takes at least RecordBytesMin bytes of the
  // data, and the first one starts it.
  const bool sound = Field(VersionOffset) == LocaleStringIndexVersion && Field(DataSizeOffset) == DataBytes.size() &&
                     count <= DataBytes.size() / RecordBytesMin && (count != 0 || DataBytes.empty()) &&
                     identifierSlots > count && keySlots > count && size == IndexBytes.size() &&
                     (count == 0 || Field(LocaleStringIndexHeaderSize) == 0);
  if (!sound) {
    Close();
    return false;
  }
  Data = DataBytes;
  RecordCount = count;
  IdentifierSlots = identifierSlots;
  KeySlots = keySlots;
  TextPointUnitsMax = Field(TextPointUnitsMaxOffset);
  IdentifierSlotsOffset = LocaleStringIndexHeaderSize + LocaleStringIndexRecordSize * count;
  KeySlotsOffset = IdentifierSlotsOffset + LocaleStringIndexSlotSize * identifierSlots;
  IsOpened = true;
  return true;
}

void TLocaleStringIndex::Close() {
  Data = {};
  Index = {};
  RecordCount = IdentifierSlots = KeySlots = TextPointUnitsMax = 0;
  IdentifierSlotsOffset = KeySlotsOffset = 0;
  IsOpened = false;
  Key.Clear();
}

bool TLocaleStringIndex::RecordRead(std::uint32_t Position, TRecordView& Record) const {
  if (Position >= RecordCount) return false;
  const std::size_t entry = LocaleStringIndexHeaderSize + LocaleStringIndexRecordSize * Position;
  const std::uint32_t offset = Field(entry);
  const std::uint32_t ID = Field(entry + 4);
  // The record must fill the bytes up to the next record exactly, as the packer writes it.
  const std::size_t end = Position + 1 < RecordCount ? Field(entry + LocaleStringIndexRecordSize) : Data.size();
  if (end > Data.size() || offset > end || end - offset < RecordBytesMin) return false;
  const std::uint8_t* record = Data.data() + offset;
  const std::uint64_t length = end - offset;
  if (Read64(record) != length - 8 || static_cast<std::uint32_t>(Read64(record + 8)) != ID) return false;
  const std::uint64_t textPointBytes = Read64(record + 16);
  if (textPointBytes > length - RecordBytesMin || textPointBytes % 2 != 0) return false;
  const std::uint64_t textBytes = Read64(record + 24 + textPointBytes);
  if (textBytes != length - RecordBytesMin - textPointBytes || textBytes % 2 != 0) return false;
  Record.ID = ID;
  Record.TextPoint = record + 24;
  Record.TextPointUnits = static_cast<std::uint32_t>(textPointBytes / 2);
  Record.Text = {record + RecordBytesMin + textPointBytes, static_cast<std::uint32_t>(textBytes)};
  return true;
}

bool TLocaleStringIndex::IdentifierFind(std::uint32_t ID, TRecordView& Record) const {
  std::uint32_t slot = LocaleStringIndexIdentifierSlot(ID, IdentifierSlots);
  std::uint32_t found = LocaleStringIndexSlotEmpty;
  // On to the empty slot that ends the search: a second record with the identifier makes the
  // answer ambiguous. Bounded, for tables without an empty slot.
  for (std::uint32_t step = 0; step < IdentifierSlots; ++step) {
    const std::size_t at = IdentifierSlotsOffset + LocaleStringIndexSlotSize * slot;
    const std::uint32_t position = Field(at + 4);
    if (position == LocaleStringIndexSlotEmpty) break;
    if (Field(at) == ID) {
      if (found != LocaleStringIndexSlotEmpty) return false;
      found = position;
    }
    if (++slot == IdentifierSlots) slot = 0;
  }
  return RecordRead(found, Record) && Record.ID == ID;
}

bool TLocaleStringIndex::KeyFind(const std::uint8_t* KeyBytes, std::uint32_t Units, std::uint32_t Hash,
                                 TRecordView& Record) const {
  std::uint32_t slot = LocaleStringIndexKeySlot(Hash, KeySlots);
  bool found = false;
  for (std::uint32_t step = 0; step < KeySlots; ++step) {
    const std::size_t at = KeySlotsOffset + LocaleStringIndexSlotSize * slot;
    const std::uint32_t position = Field(at + 4);
    if (position == LocaleStringIndexSlotEmpty) break;
    TRecordView candidate;
    if (Field(at) == Hash && RecordRead(position, candidate) && candidate.TextPointUnits == Units &&
        KeysEqual(KeyBytes, candidate.TextPoint, Units)) {
      // Two records with one key: which one the store finds depends on its cursor.
      if (found) return false;
      found = true;
      Record = candidate;
    }
    if (++slot == KeySlots) slot = 0;
  }
  return found;
}

bool TLocaleStringIndex::TextFind(std::uint32_t ID, const std::uint8_t* TextPointBytes, std::size_t Units,
                                  TLocaleStringIndexText& Text) {
  if (!IsOpened) return false;
  TRecordView record;
  if (ID != 0) {
    if (!IdentifierFind(ID, record)) return false;
    Text = record.Text;
    return true;
  }
  // No record's text point is longer: such a key cannot match, and is not copied either.
  if (Units == 0 || Units > TextPointUnitsMax) return false;
  const std::uint8_t* key = TextPointBytes;
  std::uint32_t hash = 0;
  if (!LocaleStringIndexKeyHash(key, Units, hash)) {
    // Not ASCII: upper-cased by the platform, as the store makes its keys. Only a key that is
    // ASCII then can equal a record's.
    if (!Key.Resize(Units)) return false;
    for (std::size_t index = 0; index < Units; ++index) Key[index] = Read16(TextPointBytes + 2 * index);
    TextPointNormalize(Key.begin(), Units);
    if constexpr (std::endian::native != std::endian::little) {
      for (char16_t& unit : Key) unit = static_cast<char16_t>((unit >> 8) | (unit << 8));
    }
    key = reinterpret_cast<const std::uint8_t*>(Key.begin());
    if (!LocaleStringIndexKeyHash(key, Units, hash)) return false;
  }
  if (!KeyFind(key, static_cast<std::uint32_t>(Units), hash, record)) return false;
  Text = record.Text;
  return true;
}
