/* lclib_load.c: the host kit's loader in C (see lclib_load.h). */
#include "lclib_load.h"

#include <stdio.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

static char LclibLoadError[160];

static void LclibLoadErrorSet(const char* text) {
  strncpy(LclibLoadError, text, sizeof LclibLoadError - 1);
  LclibLoadError[sizeof LclibLoadError - 1] = '\0';
}

#ifdef _WIN32
static void* LclibModuleOpen(const char* fileName) {
  wchar_t wide[MAX_PATH];
  HMODULE module;
  if (MultiByteToWideChar(CP_UTF8, 0, fileName, -1, wide, MAX_PATH) == 0) {
    LclibLoadErrorSet("the file name is not UTF-8 or is longer than MAX_PATH");
    return NULL;
  }
  module = LoadLibraryW(wide);
  if (module == NULL) {
    char text[64];
    sprintf(text, "LoadLibraryW failed with Windows error %lu", (unsigned long)GetLastError());
    LclibLoadErrorSet(text);
  }
  return (void*)module;
}

static void* LclibSymbolFind(void* library, const char* name) {
  /* GetProcAddress returns a function pointer; it travels as an object pointer to the casts below. */
  FARPROC symbol = GetProcAddress((HMODULE)library, name);
  void* address;
  memcpy(&address, &symbol, sizeof address);
  return address;
}

static void LclibModuleClose(void* library) { FreeLibrary((HMODULE)library); }
#else
static void* LclibModuleOpen(const char* fileName) {
  void* library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
  if (library == NULL) {
    const char* text = dlerror();
    LclibLoadErrorSet(text != NULL ? text : "dlopen failed");
  }
  return library;
}

static void* LclibSymbolFind(void* library, const char* name) { return dlsym(library, name); }

static void LclibModuleClose(void* library) { dlclose(library); }
#endif

/* ISO C has no cast between object and function pointers; both are 32-bit addresses here. */
static TLocaleDLLLifecycleFunction LclibLifecycleFind(void* library, const char* name) {
  void* symbol = LclibSymbolFind(library, name);
  TLocaleDLLLifecycleFunction function;
  memcpy(&function, &symbol, sizeof function);
  return function;
}

static TLocaleDLLQueryFunction LclibQueryFind(void* library, const char* name) {
  void* symbol = LclibSymbolFind(library, name);
  TLocaleDLLQueryFunction function;
  memcpy(&function, &symbol, sizeof function);
  return function;
}

int LclibLoad(const char* fileName, TLclibFunctions* functions) {
  void* library;
  memset(functions, 0, sizeof *functions);
  library = LclibModuleOpen(fileName);
  if (library == NULL) return LclibLoadNotLoaded;
  /* The version first: a library of another protocol may lack the other exports. */
  functions->ProtocolVersionGet = LclibLifecycleFind(library, "LocaleDLLProtocolVersionGet");
  if (functions->ProtocolVersionGet == NULL || functions->ProtocolVersionGet() != LocaleDLLProtocolVersion) {
    LclibLoadErrorSet("the library does not speak protocol version 2");
    LclibModuleClose(library);
    memset(functions, 0, sizeof *functions);
    return LclibLoadOtherProtocol;
  }
  functions->Initialize = LclibLifecycleFind(library, "LocaleDLLInitialize");
  functions->UnInitialize = LclibLifecycleFind(library, "LocaleDLLUnInitialize");
  functions->DLLInfoGet = LclibQueryFind(library, "LocaleDLLInfoGet");
  functions->InfoGet = LclibQueryFind(library, "LocaleInfoGet");
  functions->DataGet = LclibQueryFind(library, "LocaleDataGet");
  if (functions->Initialize == NULL || functions->UnInitialize == NULL || functions->DLLInfoGet == NULL ||
      functions->InfoGet == NULL || functions->DataGet == NULL) {
    LclibLoadErrorSet("the library lacks an export of protocol version 2");
    LclibModuleClose(library);
    memset(functions, 0, sizeof *functions);
    return LclibLoadExportMissing;
  }
  functions->Library = library;
  return LclibLoadDone;
}

void LclibUnload(TLclibFunctions* functions) {
  if (functions->Library != NULL) LclibModuleClose(functions->Library);
  memset(functions, 0, sizeof *functions);
}

const char* LclibLoadErrorText(void) { return LclibLoadError[0] != '\0' ? LclibLoadError : "no error"; }
