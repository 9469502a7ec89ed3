/* lclib_load.h: loading a locale library in C, the host kit's small loader.
 *
 * Opens lc<code>.dll (Windows, LoadLibraryW) or the development build's lc<code>.so (Linux,
 * dlopen) by its full path, checks the protocol version before anything else and finds the other
 * five exports by name. Compile lclib_load.c with the host (on Linux, link -ldl). Plain C89 and
 * later, or C++. Never load by a bare name, which the system's search resolves: build the path
 * beside the executable with LclibLibraryPath (lclib_language.h), or let LclibLanguageOpen pick,
 * load and initialise the user's language.
 *
 *   TLclibFunctions lclib;
 *   char path[4096];
 *   if (!LclibLibraryPath(0x0404, path, sizeof path) || LclibLoad(path, &lclib) != LclibLoadDone)
 *     ... LclibLoadErrorText() says why ...
 *   if (lclib.Initialize() == 1) { ...queries...; lclib.UnInitialize(); }
 *   LclibUnload(&lclib);
 *
 * Threads: the queries may come from several threads at once. LclibUnload, and
 * LocaleDLLUnInitialize before it, belong to the thread that loaded the library, after every other
 * thread has stopped calling it: unloading while another thread is inside a query is the host's
 * fault and crashes it. Unloading a library that is still initialised is safe, but its memory is
 * not given back until LocaleDLLUnInitialize: call it first. */
#ifndef LCLIB_LOAD_H
#define LCLIB_LOAD_H

#include <stddef.h>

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

/* Loads `fileName` (UTF-8, a full path) and fills `functions`. The library is not initialised. A
 * NULL `fileName` or `functions` is LclibLoadNotLoaded. */
int LclibLoad(const char* fileName, TLclibFunctions* functions);
/* Unloads what LclibLoad loaded and clears `functions`; nothing happens when nothing is loaded or
 * `functions` is NULL. */
void LclibUnload(TLclibFunctions* functions);
/* Why the last LclibLoad failed, in English, for a log or a message. */
const char* LclibLoadErrorText(void);

/* A UTF-16 code unit: wchar_t on Windows, so that a text goes straight to the W functions. */
#ifdef _WIN32
typedef wchar_t TLclibChar16;
#else
typedef unsigned short TLclibChar16;
#endif

/* The text of catalogue string `name` (lclib_strings.h) from the initialised library, or, when the
 * library has no such string or none is loaded, its English text: UTF-16 with a terminator, in
 * memory that the caller gives back with free(). An empty translation is an answer, not a miss.
 * `length` receives the code units before the terminator and `english` 1 when the English was
 * given, 0 for the library's text (either may be null). Null when memory ran out, or when
 * `functions` or `name` is NULL. */
TLclibChar16* LclibStringText(const TLclibFunctions* functions, const TLclibStringName* name, size_t* length,
                              int* english);

/* The initialised library's text for the text point `textPoint` (UTF-8; letter case is ignored),
 * asked by its size and then fetched, in one call: UTF-16 with a terminator, in memory that the
 * caller gives back with free(); `length` (may be null) receives its code units. Null when the
 * library has no such text point, nothing is loaded, `functions` or `textPoint` is NULL, or memory
 * ran out. An empty translation is an answer (a text of length 0), not a miss. */
TLclibChar16* LclibTextByTextPoint(const TLclibFunctions* functions, const char* textPoint, size_t* length);

/* `text` (`length` units) with %1 to %9 replaced by `arguments` (each UTF-16 with a terminator; a
 * NULL one is empty) in the translation's order and %% by %. A placeholder without its argument
 * and any other % (the %s and %d of texts that go to printf) stay as they are; the arguments are
 * not searched for placeholders. UTF-16 with a terminator, to free(); `resultLength` (may be null)
 * receives its units. Null when `text` is NULL, `arguments` is NULL with `count` above 0, or memory
 * ran out. The C++ and Pascal helpers follow the same rule (lclib::Format, LclibFormat). */
TLclibChar16* LclibFormat(const TLclibChar16* text, size_t length, const TLclibChar16* const* arguments, size_t count,
                          size_t* resultLength);
/* `text` (`length` units) as a label without a keyboard cue shows it: "&&" becomes "&", "&X"
 * becomes "X", and an accelerator in parentheses, as East Asian texts write it ("File(&F)"), goes
 * whole. UTF-16 with a terminator, to free(); null when `text` is NULL or memory ran out. As
 * lclib::AcceleratorStrip and LclibAcceleratorStrip. */
TLclibChar16* LclibAcceleratorStrip(const TLclibChar16* text, size_t length, size_t* resultLength);

#ifdef __cplusplus
}
#endif

#endif /* LCLIB_LOAD_H */
