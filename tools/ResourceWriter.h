// The packer's writers of the three binary resources: string data, locale description, program
// information.
#pragma once

#include <vector>

#include "locale_info/LocaleInfoClassHeaders.h"
#include "program_info/ProgramInfoClass.h"
#include "string_store/LocaleAxisSingleClassHeaders.h"
#include "tools/ResourceBytes.h"

// One record per entry, in ascending order of the text point keys whatever the order given, so
// that the loader appends each one at the end of its list. Each record: its size after the size
// field, the identifier as 64 bits with the high half zero, the text point, the text. The text
// points are written as given.
TResourceBytes StringsResourceWrite(std::vector<TLocaleStringData> entries);

// ID and TranslatedBy (4 bytes each), then the English, local and Windows names.
TResourceBytes LocaleResourceWrite(const LocaleInfoClassHeaders::TLocalOptions& options);

// Layout version, the three 12-byte codes, the four version parts each followed by its digit width,
// then status, release flag, date, manufacturer, name, code name, its flag, type and its flag.
TResourceBytes ProgramResourceWrite(const TProgramInfoData& data);
