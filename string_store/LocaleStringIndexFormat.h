// The index of the locale string data (resource LOCALEAXISSINGLEINDEX), which the packer writes
// beside it, and the lookups that answer from the two resources' bytes without loading the store.
//
// All integers are 32-bit unsigned, little-endian. A header of 32 bytes:
//   0  signature "LASI"            16  record count n
//   4  format version (3)          20  identifier slot count
//   8  string data size in bytes   24  key slot count
//  12  string data checksum        28  longest text point, in code units
// then the identifier slots and the key slots, 4 bytes each. A slot holds its record's offset in
// the string data plus 1 in its low bits, as many as the data size takes, and above them as many
// low bits of the record's hash (IdentifierHash of its identifier, TextPointKeyHash of its text
// point) as fit; 0 marks an empty slot. A record sits in the first free slot from its start slot
// on (the hash multiplied by the slot count, upper 32 bits of the product), wrapping at the end.
// Nothing follows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/MemoryArray.h"
#include "stream/ResourceBytes.h"

inline constexpr std::uint32_t LocaleStringIndexVersion = 3;
inline constexpr std::size_t LocaleStringIndexHeaderSize = 32;
inline constexpr std::size_t LocaleStringIndexSlotSize = 4;
// The largest string data that an index can be made for: a slot keeps at least one bit of hash.
inline constexpr std::size_t LocaleStringIndexDataSizeMax = 0x7FFFFFFF;

// The slot at which the search for a hash starts, of `Slots` slots.
std::uint32_t LocaleStringIndexSlotStart(std::uint32_t Hash, std::uint32_t Slots);
// What the slot of a record at `Offset` with this hash holds, in an index over `DataSize` bytes.
std::uint32_t LocaleStringIndexSlotValue(std::uint32_t Hash, std::uint32_t Offset, std::size_t DataSize);
// The checksum of the string data that the header carries (FNV-1a, 32 bits).
std::uint32_t LocaleStringIndexChecksum(std::span<const std::uint8_t> Data);

// A text where it stands in the string data: `ByteCount` bytes of UTF-16LE code units.
struct TLocaleStringIndexText {
  const std::uint8_t* Bytes = nullptr;
  std::uint32_t ByteCount = 0;
};

// What a lookup that takes no memory of its own found.
enum class TLocaleStringIndexFind {
  Found,
  Missed,
  NeedsMemory  // a key that is not ASCII and longer than the lookup keeps on its stack
};

// Where the parts of an opened index lie.
struct TLocaleStringIndexTables {
  std::span<const std::uint8_t> Data;
  std::span<const std::uint8_t> Index;
  std::uint32_t RecordCount = 0;
  std::uint32_t IdentifierSlots = 0;
  std::uint32_t KeySlots = 0;
  std::uint32_t TextPointUnitsMax = 0;
  std::uint32_t OffsetBits = 0;  // the low bits of a slot that hold the offset
  bool KeysBySse2 = false;       // keys are compared with SSE2: the processor has it
  const std::uint8_t* IdentifierSlotsAt = nullptr;
  const std::uint8_t* KeySlotsAt = nullptr;
};

// The index over the string data it was made from, both read where they lie. Open checks the
// header alone, so that opening costs the same for any number of records; every offset and length
// that a lookup reads afterwards is checked against the data before it is used. A lookup in
// damaged or hand-made bytes therefore misses, and never reads outside the two resources.
class TLocaleStringIndex {
 public:
  // True when `Index` is an index of this format whose header matches `Data`: its size, and
  // tables that hold the record count and fill the index exactly. The checksum is not compared:
  // that would read every byte of the data. Both spans must stay valid until Close.
  [[nodiscard]] bool Open(std::span<const std::uint8_t> Data, std::span<const std::uint8_t> Index);
  void Close();
  // Frees the memory that lookups of long keys took; the index stays open.
  void MemoryRelease();

  // The text of the entry that the store, loaded from the same data, finds with LocaleDataGetAuto:
  // by identifier when `ID` is not 0, otherwise by the text point of `Units` UTF-16LE code units at
  // `TextPointBytes`, in any letter case (upper-cased as the store does). False on a miss, also
  // when the record that a slot leads to is not whole, or when memory for a text point that is not
  // ASCII runs out; `Text` is then untouched. The packer never writes two records with one
  // identifier or key; in data that has them, the first whole record that the search meets answers.
  [[nodiscard]] bool TextFind(std::uint32_t ID, const std::uint8_t* TextPointBytes, std::size_t Units,
                              TLocaleStringIndexText& Text);
  // The same without the index's memory for long keys, so that several threads may call it at once
  // while the index stays open: NeedsMemory where TextFind would take memory to answer.
  [[nodiscard]] TLocaleStringIndexFind TextFindShared(std::uint32_t ID, const std::uint8_t* TextPointBytes,
                                                      std::size_t Units, TLocaleStringIndexText& Text) const;

 private:
  TLocaleStringIndexTables Tables;
  // A key that is not ASCII and too long for the lookup's stack, upper-cased by the platform.
  TMemoryArray<char16_t> Key;
};

// The index of the string data `Data`, in the layout above, or no value when the data is not what
// the packer writes: records that do not read to the end of the data as whole records, an
// identifier that is 0, has high bits or repeats, a text point that is empty or not ASCII, text
// points not in strictly ascending key order. For tools only: it raises std::bad_alloc when memory
// runs out.
std::optional<TResourceBytes> LocaleStringIndexWrite(const std::vector<std::uint8_t>& Data);
