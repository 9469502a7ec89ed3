// What each query reads from and writes into the host's record: only the fields that the record
// marks, each by its offset, never a byte beside them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "locale_info/LocaleInfoClass.h"
#include "program_info/ProgramInfoClass.h"

// LocaleDLLInfoGet: the three codes and the date (8-bit, cut to their field or followed by zero
// bytes, no terminator), the four version parts, the release flag (0 or all bits set), and the
// five texts through their size and buffer pairs. `date` is the date in the ANSI code page.
void LocaleDLLInfoRecordWrite(std::uint8_t* record, const TProgramInfoData& data, std::string_view date);

// LocaleInfoGet, mode 0: the identifier and the three names through their pairs.
void LocaleInfoNamesRecordWrite(std::uint8_t* record, const TLocaleInfo& info);
// LocaleInfoGet, mode 1: the translator code.
void LocaleInfoTranslatedByRecordWrite(std::uint8_t* record, std::uint32_t translatedBy);

// LocaleDataGet: the identifier asked for (0: ask by text point).
std::uint32_t LocaleDataRecordIDRead(const std::uint8_t* record);
// The text point in the host's buffer, where it stands: `Units` UTF-16LE code units at `Bytes`
// (its size field halved, an odd last byte dropped). No units when the size is below 2 or the
// buffer address is null.
struct TLocaleDataTextPoint {
  const std::uint8_t* Bytes = nullptr;
  std::size_t Units = 0;
};
TLocaleDataTextPoint LocaleDataRecordTextPointFind(const std::uint8_t* record);
// The found text through the text's size and buffer pair.
void LocaleDataRecordTextWrite(std::uint8_t* record, std::u16string_view text);
// The same for a text of `byteCount` bytes of UTF-16LE code units at `units`, where it lies.
void LocaleDataRecordTextWrite(std::uint8_t* record, const std::uint8_t* units, std::size_t byteCount);
