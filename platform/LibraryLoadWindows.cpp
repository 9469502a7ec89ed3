// Host-side library loading on Windows: LoadLibraryW.
#include "platform/LibraryLoad.h"

#include <windows.h>

TLibraryHandle LibraryLoad(const std::string& pathUtf8) {
  int length = MultiByteToWideChar(CP_UTF8, 0, pathUtf8.c_str(), -1, nullptr, 0);
  if (length <= 0) return nullptr;
  std::wstring path(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, pathUtf8.c_str(), -1, path.data(), length);
  return LoadLibraryW(path.c_str());
}

void* LibrarySymbolFind(TLibraryHandle library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void LibraryUnload(TLibraryHandle library) {
  if (library != nullptr) FreeLibrary(static_cast<HMODULE>(library));
}

std::string LibraryLoadErrorText() { return "Windows error " + std::to_string(GetLastError()); }
