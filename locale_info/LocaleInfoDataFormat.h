// The locale description data: ID and TranslatedBy (4 bytes each), then the English, local and
// Windows names as length-prefixed strings. Its reader serves the object's load and the tools'
// dump; its writer serves the packer.
#pragma once

#include "locale_info/LocaleInfoClassHeaders.h"
#include "stream/ResourceBytes.h"
#include "stream/Stream.h"

// Reads the five values from the stream's position into `Data`. A number the data ends inside
// gets the bytes that arrived as its low-order bytes, zero above; a name that cannot be read
// comes out empty and reading goes on. Bytes after the third name are not read. False when the
// stream fails or memory runs out; `Data` then holds what was read before.
[[nodiscard]] bool LocaleInfoDataRead(TStream& Stream, TLocaleInfoData& Data);

// The bytes that LocaleInfoDataRead reads back as `Data`.
TResourceBytes LocaleInfoDataWrite(const TLocaleInfoData& Data);
