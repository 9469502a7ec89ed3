/* lclib_load.h: loading a locale library in C, the host kit's small loader.
 *
 * Opens lc<code>.dll (Windows, LoadLibraryW) or the development build's lc<code>.so (Linux,
 * dlopen), checks the protocol version before anything else and finds the other five exports by
 * name. Compile lclib_load.c with the host (on Linux, link -ldl). Plain C89 and later, or C++.
 *
 *   TLclibFunctions lclib;
 *   if (LclibLoad("lc0404.dll", &lclib) != LclibLoadDone) ... LclibLoadErrorText() says why ...
 *   if (lclib.Initialize() == 1) { ...queries...; lclib.UnInitialize(); }
 *   LclibUnload(&lclib);
 *
 * Unloading a library that is still initialised is safe, but its memory is not given back until
 * LocaleDLLUnInitialize: call it first. */
#ifndef LCLIB_LOAD_H
#define LCLIB_LOAD_H

#include "lclib.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The six exports of one loaded library. */
typedef struct TLclibFunctions {
  void* Library; /* the module handle; null when nothing is loaded */
  TLocaleDLLLifecycleFunction ProtocolVersionGet;
  TLocaleDLLLifecycleFunction Initialize;
  TLocaleDLLLifecycleFunction UnInitialize;
  TLocaleDLLQueryFunction DLLInfoGet;
  TLocaleDLLQueryFunction InfoGet;
  TLocaleDLLQueryFunction DataGet;
} TLclibFunctions;

/* The results of LclibLoad. Anything but LclibLoadDone leaves nothing loaded. */
enum {
  LclibLoadDone = 0,
  LclibLoadNotLoaded = 1,     /* no such file, or not a library of this platform */
  LclibLoadOtherProtocol = 2, /* no LocaleDLLProtocolVersionGet, or it does not answer 2 */
  LclibLoadExportMissing = 3  /* protocol 2, but one of the other five exports is missing */
};

/* Loads `fileName` (UTF-8; on Windows a full path, or a name that the system's search finds) and
 * fills `functions`. The library is not initialised. */
int LclibLoad(const char* fileName, TLclibFunctions* functions);
/* Unloads what LclibLoad loaded and clears `functions`; nothing happens when nothing is loaded. */
void LclibUnload(TLclibFunctions* functions);
/* Why the last LclibLoad failed, in English, for a log or a message. */
const char* LclibLoadErrorText(void);

#ifdef __cplusplus
}
#endif

#endif /* LCLIB_LOAD_H */
