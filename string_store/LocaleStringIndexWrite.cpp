// The packer's writer of the string data's index; a locale library never links it.
#include <algorithm>
#include <limits>
#include <string>
#include <unordered_set>

#include "base/TextPointKey.h"
#include "stream/MemoryStream.h"
#include "string_store/LocaleStringDataFormat.h"
#include "string_store/LocaleStringIndexFormat.h"

namespace {

struct TIndexRecord {
  std::uint32_t Offset;
  std::uint32_t ID;
  std::uint32_t Hash;
};

// Half the slots at most are taken: a search, which reads on to the empty slot, mostly ends within
// the cache line where it starts.
std::uint32_t SlotCountFor(std::size_t records) { return static_cast<std::uint32_t>(2 * records + 1); }

// Each record's value and offset in the first free slot from the slot where the search for that
// value starts, in record order. No value is 0, which marks the free slots.
template <typename TValue, typename TStart>
void SlotsAppend(TResourceBytes& bytes, const std::vector<TIndexRecord>& records, const std::string& name, TValue value,
                 TStart start) {
  const std::uint32_t slots = SlotCountFor(records.size());
  std::vector<std::uint32_t> values(slots, 0);
  std::vector<std::uint32_t> offsets(slots, 0);
  for (const TIndexRecord& record : records) {
    std::uint32_t slot = start(value(record), slots);
    while (values[slot] != 0) slot = slot + 1 == slots ? 0 : slot + 1;
    values[slot] = value(record);
    offsets[slot] = record.Offset;
  }
  for (std::uint32_t slot = 0; slot < slots; ++slot) {
    bytes.ValueAppend(name, values[slot], 4);
    bytes.ValueAppend("slot record offset", offsets[slot], 4);
  }
}

}  // namespace

std::optional<TResourceBytes> LocaleStringIndexWrite(const std::vector<std::uint8_t>& Data) {
  if (Data.size() > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  std::vector<TIndexRecord> records;
  std::unordered_set<std::uint32_t> identifiers;
  std::u16string previousKey;
  std::size_t textPointUnitsMax = 0;
  TMemoryStream stream(Data);
  const auto recordTake = [&](const TLocaleStringRecord& record) {
    const std::u16string_view textPoint = record.Entry.TextPoint;
    const std::uint32_t id = record.Entry.ID;
    const bool whole = record.TextPointField.Refusal == TStreamStringRefusal::None &&
                       record.TextField.Refusal == TStreamStringRefusal::None &&
                       record.RecordSize == 24 + record.TextPointField.Length + record.TextField.Length;
    bool ascii = !textPoint.empty();
    for (const char16_t unit : textPoint) ascii = ascii && unit < 0x80;
    if (!whole || !ascii || id == 0 || record.Identifier != id || !identifiers.insert(id).second) return false;
    std::u16string key = TextPointNormalize(textPoint);
    if (!records.empty() && !(previousKey < key)) return false;
    previousKey = std::move(key);
    std::uint32_t hash = 0;
    (void)LocaleStringIndexKeyHash(Data.data() + record.TextPointField.Offset + 8, textPoint.size(), hash);
    records.push_back({static_cast<std::uint32_t>(record.Offset), id, hash});
    textPointUnitsMax = std::max(textPointUnitsMax, textPoint.size());
    return true;
  };
  if (LocaleStringRecordsWalk(stream, recordTake).End != TLocaleStringRecordsEnd::Complete) return std::nullopt;

  TResourceBytes bytes;
  bytes.CodeAppend("signature", "LASI", 4);
  bytes.ValueAppend("format version", LocaleStringIndexVersion, 4);
  bytes.ValueAppend("string data size", Data.size(), 4);
  bytes.ValueAppend("string data checksum", LocaleStringIndexChecksum(Data), 4);
  bytes.ValueAppend("record count", records.size(), 4);
  bytes.ValueAppend("identifier slot count", SlotCountFor(records.size()), 4);
  bytes.ValueAppend("key slot count", SlotCountFor(records.size()), 4);
  bytes.ValueAppend("longest text point", textPointUnitsMax, 4);
  SlotsAppend(
      bytes, records, "slot identifier", [](const TIndexRecord& record) { return record.ID; },
      LocaleStringIndexIdentifierSlot);
  SlotsAppend(
      bytes, records, "slot key hash", [](const TIndexRecord& record) { return record.Hash; },
      LocaleStringIndexKeySlot);
  return bytes;
}
