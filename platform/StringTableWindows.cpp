#include <windows.h>

#include "platform/StringTable.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t));

int StringTableTextCopy(TLibraryHandle module, std::uint32_t id, char16_t* buffer, int capacity) {
  return LoadStringW(static_cast<HMODULE>(module), id, reinterpret_cast<LPWSTR>(buffer), capacity);
}

int StringTableTextFind(TLibraryHandle module, std::uint32_t id, const char16_t*& text) {
  const wchar_t* found = nullptr;
  // A capacity of 0 asks for a read-only pointer into the resource, written where the buffer's
  // address would be.
  const int units = LoadStringW(static_cast<HMODULE>(module), id, reinterpret_cast<LPWSTR>(&found), 0);
  text = reinterpret_cast<const char16_t*>(found);
  return found != nullptr ? units : 0;
}
