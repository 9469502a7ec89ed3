// The locale description data: ID and TranslatedBy (4 bytes each), then the English, local and
// Windows names as length-prefixed strings. Its reader serves the object's load and the tools'
// dump; its writer serves the packer.
#pragma once

#include <cstdint>
#include <string>

#include "stream/ResourceBytes.h"
#include "stream/Stream.h"

// The description as a plain value, in the order of the object's record.
struct TLocaleInfoData {
  std::uint32_t ID = 0;
  std::u16string NameOnEnglish;
  std::u16string NameOnLocal;
  std::u16string MicrosoftName;
  std::uint32_t TranslatedBy = 0;

  bool operator==(const TLocaleInfoData&) const = default;
};

// Reads the five values from the stream's position into `Data`. A number the data ends inside
// gets the bytes that arrived as its low-order bytes, zero above; a name that cannot be read
// comes out empty and reading goes on. Bytes after the third name are not read. Stream errors
// and memory running out are raised to the caller.
void LocaleInfoDataRead(TStream& Stream, TLocaleInfoData& Data);

// The bytes that LocaleInfoDataRead reads back as `Data`.
TResourceBytes LocaleInfoDataWrite(const TLocaleInfoData& Data);
