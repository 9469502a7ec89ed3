#include "string_store/LocaleStringDataFormat.h"

#include <algorithm>
#include <string>

#include "string_store/LocaleAxisSingleClass.h"

TResourceBytes LocaleStringDataWrite(std::vector<TLocaleStringData> entries) {
  const auto key = [](const TLocaleStringData& entry) {
    std::u16string normalized(entry.TextPoint.View());
    TLocaleAxisSingle::TextPointNormalize(normalized.data(), normalized.size());
    return normalized;
  };
  std::stable_sort(entries.begin(), entries.end(), [&](const TLocaleStringData& left, const TLocaleStringData& right) {
    return key(left) < key(right);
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
