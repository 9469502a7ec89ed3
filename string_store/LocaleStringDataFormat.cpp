#include "string_store/LocaleStringDataFormat.h"

#include <algorithm>

#include "string_store/LocaleAxisSingleClass.h"

TResourceBytes LocaleStringDataWrite(std::vector<TLocaleStringData> entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const TLocaleStringData& left, const TLocaleStringData& right) {
    return TLocaleAxisSingle::TextPointNormalize(left.TextPoint) <
           TLocaleAxisSingle::TextPointNormalize(right.TextPoint);
  });
  TResourceBytes bytes;
  for (const TLocaleStringData& entry : entries) {
    const std::uint64_t recordSize = 24 + 2 * static_cast<std::uint64_t>(entry.TextPoint.size() + entry.Text.size());
    bytes.ValueAppend("record size", recordSize, 8);
    bytes.ValueAppend("identifier", entry.ID, 8);
    bytes.StringAppend("text point", entry.TextPoint);
    bytes.StringAppend("text", entry.Text);
  }
  return bytes;
}
