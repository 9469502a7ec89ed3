// Host-side library loading on Linux: dlopen.
#include "platform/LibraryLoad.h"

#include <dlfcn.h>

TLibraryHandle LibraryLoad(const std::string& pathUtf8) { return dlopen(pathUtf8.c_str(), RTLD_NOW | RTLD_LOCAL); }

void* LibrarySymbolFind(TLibraryHandle library, const char* name) { return dlsym(library, name); }

void LibraryUnload(TLibraryHandle library) {
  if (library != nullptr) dlclose(library);
}

std::string LibraryLoadErrorText() {
  const char* text = dlerror();
  return text != nullptr ? text : "unknown error";
}
