// Win32 string tables, as Windows programs read them with LoadStringW: the peer that the Windows
// benchmark sets beside the library. There is no such resource on Linux.
#pragma once

#include <cstdint>

#include "platform/LibraryLoad.h"

// Copies the text of string `id` of `module`'s STRINGTABLE resources into `buffer` (at most
// `capacity` - 1 units and a terminator); its length in units, 0 when there is none.
int StringTableTextCopy(TLibraryHandle module, std::uint32_t id, char16_t* buffer, int capacity);
// Points `text` at the text in the resource itself, without a copy; its length in units, 0 when
// there is none.
int StringTableTextFind(TLibraryHandle module, std::uint32_t id, const char16_t*& text);
