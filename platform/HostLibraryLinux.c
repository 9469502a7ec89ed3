/* The sample host's loader on Linux: dlopen and dlsym. */
#include "platform/HostLibrary.h"

#include <dlfcn.h>
#include <string.h>

void* HostLibraryLoad(const char* fileName) { return dlopen(fileName, RTLD_NOW | RTLD_LOCAL); }

THostFunction HostLibraryFunctionFind(void* library, const char* name) {
  /* ISO C has no cast from an object pointer to a function pointer; POSIX guarantees the bytes. */
  void* symbol = dlsym(library, name);
  THostFunction function;
  memcpy(&function, &symbol, sizeof function);
  return function;
}

void HostLibraryUnload(void* library) { dlclose(library); }

const char* HostLibraryErrorText(void) {
  const char* text = dlerror();
  return text != NULL ? text : "unknown error";
}
