/*
 * Turns entries into consecutive binary records by sorting pairs of normalized key and entry
 * index, then writing each entry through its index, so the caller's vector is neither copied nor
 * reordered.
 */
#include "string_store/LocaleStringDataFormat.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/TextPointKey.h"

TResourceBytes LocaleStringDataWrite(const std::vector<TLocaleStringData>& entries) {
  // Each key made once, not once per comparison.
  std::vector<std::pair<std::u16string, std::size_t>> order;
  order.reserve(entries.size());
  for (std::size_t index = 0; index < entries.size(); ++index)
    order.emplace_back(TextPointNormalize(entries[index].TextPoint), index);
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& left, const auto& right) { return left.first < right.first; });
  TResourceBytes bytes;
  for (const auto& [key, index] : order) {
    const TLocaleStringData& entry = entries[index];
    // Counts the 8-byte identifier, two 8-byte string lengths and 2 bytes per code unit, but not
    // the size field itself: 2 and 3 units give 24 + 2 * 5 = 34, in a record of 42 bytes.
    const std::uint64_t recordSize = 24 + 2 * static_cast<std::uint64_t>(entry.TextPoint.size() + entry.Text.size());
    bytes.ValueAppend("record size", recordSize, 8);
    bytes.ValueAppend("identifier", entry.ID, 8);
    bytes.StringAppend("text point", entry.TextPoint);
    bytes.StringAppend("text", entry.Text);
  }
  return bytes;
}
