// Host-side library loading on Windows: LoadLibraryW.
#include "platform/LibraryLoad.h"

#include <windows.h>

#include "platform/PathWideWindows.h"

// Loads libraries by wide path and puts the thread's last-error code into words.
// LibraryLoadErrorText reads that code when called, so call it right after the failure, before
// another Windows call changes it.
TLibraryHandle LibraryLoad(const std::string& pathUtf8) {
  const std::wstring path = PathWide(pathUtf8);
  // An empty path converts to an empty string and is refused here, without a call to the loader.
  if (path.empty()) return nullptr;
  return LoadLibraryW(path.c_str());
}

void* LibrarySymbolFind(TLibraryHandle library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void LibraryUnload(TLibraryHandle library) {
  if (library != nullptr) FreeLibrary(static_cast<HMODULE>(library));
}

std::string LibraryLoadErrorText() {
  const DWORD error = GetLastError();
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return "file not found";
    // Also what a missing DLL that the library imports gives.
    case ERROR_MOD_NOT_FOUND:
      return "file not found, or a DLL that it needs is missing";
    case ERROR_BAD_EXE_FORMAT:
      return "not a 32-bit Windows DLL";
    case ERROR_DLL_INIT_FAILED:
      return "its entry point refused to load it";
    case ERROR_ACCESS_DENIED:
      return "access denied";
    default:
      return "Windows error " + std::to_string(error);
  }
}

std::string LibraryOtherPlatformHint(const std::string& path) {
  // Compared letter for letter: "lc7.so" matches, "lc7.SO" does not. The size test keeps the
  // subtraction from wrapping on shorter paths.
  const bool linuxLibrary = path.size() >= 3 && path.compare(path.size() - 3, 3, ".so") == 0;
  return linuxLibrary ? "a .so is a Linux library; the Windows lctool loads lc<code>.dll" : "";
}
