// Host-side library loading on Linux: dlopen.
#include "platform/LibraryLoad.h"

#include <dlfcn.h>

// Passes each call to the dynamic linker. Symbols are resolved at load, so an unresolved function
// fails here and not at its first call.
TLibraryHandle LibraryLoad(const std::string& pathUtf8) { return dlopen(pathUtf8.c_str(), RTLD_NOW | RTLD_LOCAL); }

void* LibrarySymbolFind(TLibraryHandle library, const char* name) { return dlsym(library, name); }

void LibraryUnload(TLibraryHandle library) {
  if (library != nullptr) dlclose(library);
}

std::string LibraryLoadErrorText() {
  // dlerror hands over the pending error and clears it, so asking twice gives "unknown error" the
  // second time.
  const char* text = dlerror();
  return text != nullptr ? text : "unknown error";
}

std::string LibraryOtherPlatformHint(const std::string& path) {
  std::string extension = path.size() >= 4 ? path.substr(path.size() - 4) : "";
  // Lowered so that "LC7.DLL" matches as well.
  for (char& character : extension)
    character = static_cast<char>(character >= 'A' && character <= 'Z' ? character + 32 : character);
  return extension == ".dll" ? "a .dll is a Windows library: run the Windows lctool.exe (under Wine on Linux), or give "
                               "this tool lc<code>.so"
                             : "";
}
