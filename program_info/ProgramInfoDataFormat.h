// The program information data: layout version, the three 12-byte codes, the four version parts
// each followed by its digit width, then status, release flag, date, manufacturer, name, code
// name, its flag, type and its flag. Its reader serves the library's initialisation and the
// tools' dump; its writer serves the packer.
#pragma once

#include <string_view>

#include "program_info/ProgramInfoClass.h"
#include "stream/ResourceBytes.h"
#include "stream/Stream.h"

// Reads the program information data field by field from the stream's current position. Every
// step runs whatever remains: ProgramInfoVersion takes the bytes that arrived (zero above, 0 when
// none); a code takes its bytes up to the first zero byte (empty when none); a version field or a
// Boolean keeps its other bytes, or its whole value when no byte arrived; a string that cannot be
// read becomes empty. A stream that fails, or exhausted memory, ends the reading: the record keeps
// what was stored up to then. False in that case only.
bool ProgramInfoDataRead(TStream& Stream, TProgramInfoData& Data);

// Reads the raw data resource `ResName` (any letter case) of the module as above. When there is no
// such resource the record stays as it was passed. False only when memory ran out on the way, for
// a caller that cannot do with part of the record; nothing else is reported.
bool ProgramInfoDataLoadFromRes(std::u16string_view ResName, TProgramInfoData& Data);

// The bytes that ProgramInfoDataRead reads back as `Data`: Booleans as 1 or 0, each code in 12
// bytes (cut there, or followed by zero bytes).
TResourceBytes ProgramInfoDataWrite(const TProgramInfoData& Data);
