// The packer's writer of the string data's index; a locale library never links it.
#include <algorithm>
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

// A third of the slots are taken: a lookup finds its record in the first slot it reads about five
// times in six, and a slot of 4 bytes keeps the tables as small as two thirds full tables of 8.
std::uint32_t SlotCountFor(std::size_t records) { return static_cast<std::uint32_t>(3 * records + 1); }

// Each record in the first free slot from the slot where the search for its hash starts, in record
// order. No slot of a record is 0, which marks the free slots.
template <typename THash>
void SlotsAppend(TResourceBytes& bytes, const std::vector<TIndexRecord>& records, std::size_t dataSize,
                 const std::string& name, THash hash) {
  const std::uint32_t slots = SlotCountFor(records.size());
  std::vector<std::uint32_t> values(slots, 0);
  for (const TIndexRecord& record : records) {
    std::uint32_t slot = LocaleStringIndexSlotStart(hash(record), slots);
    while (values[slot] != 0) slot = slot + 1 == slots ? 0 : slot + 1;
    values[slot] = LocaleStringIndexSlotValue(hash(record), record.Offset, dataSize);
  }
  for (const std::uint32_t value : values) bytes.ValueAppend(name, value, 4);
}

}  // namespace

std::optional<TResourceBytes> LocaleStringIndexWrite(const std::vector<std::uint8_t>& Data) {
  if (Data.size() > LocaleStringIndexDataSizeMax) return std::nullopt;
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
    if (!whole) return false;
    // The text point's units where they lie, which the index's lookups hash and compare.
    const std::uint8_t* textPointBytes = Data.data() + record.TextPointField.Offset + 8;
    if (textPoint.empty() || !TextPointAscii(textPointBytes, textPoint.size()) || id == 0 || record.Identifier != id ||
        !identifiers.insert(id).second)
      return false;
    std::u16string key = TextPointNormalize(textPoint);
    if (!records.empty() && !(previousKey < key)) return false;
    previousKey = std::move(key);
    const std::uint32_t hash = TextPointKeyHash(textPointBytes, textPoint.size());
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
  SlotsAppend(bytes, records, Data.size(), "identifier slot",
              [](const TIndexRecord& record) { return IdentifierHash(record.ID); });
  SlotsAppend(bytes, records, Data.size(), "key slot", [](const TIndexRecord& record) { return record.Hash; });
  return bytes;
}
