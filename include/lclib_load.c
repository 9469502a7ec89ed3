/* lclib_load.c: the host kit's loader in C (see lclib_load.h). */
#include "lclib_load.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

/* One buffer for the whole loader: a later failure overwrites the earlier text, and a successful
   load does not clear it, so the text is only meaningful right after a failure. */
static char LclibLoadError[160];

/* Copies the text because dlerror's string belongs to the system and a later dl call may replace
   it. Text over 159 characters is cut. */
static void LclibLoadErrorSet(const char* text) {
  strncpy(LclibLoadError, text, sizeof LclibLoadError - 1);
  /* strncpy writes no terminator when the source fills the count, so the last byte is set by hand. */
  LclibLoadError[sizeof LclibLoadError - 1] = '\0';
}

#ifdef _WIN32
static void* LclibModuleOpen(const char* fileName) {
  /* MB_ERR_INVALID_CHARS makes malformed UTF-8 fail with 0 rather than load under an altered name.
     The length -1 makes the count include the terminator, so the allocation below needs no extra
     unit. */
  const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, fileName, -1, NULL, 0);
  wchar_t* wide = units > 0 ? (wchar_t*)malloc((size_t)units * sizeof(wchar_t)) : NULL;
  HMODULE module;
  if (wide == NULL || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, fileName, -1, wide, units) == 0) {
    /* A count of 0 came from the measuring call, which is how a malformed name is told from a
       failed allocation. */
    LclibLoadErrorSet(units > 0 ? "memory ran out" : "the file name is not UTF-8");
    free(wide);
    return NULL;
  }
  module = LoadLibraryW(wide);
  free(wide);
  if (module == NULL) {
    /* The fixed words take 39 characters and a 32-bit error number at most 10, so 64 bytes hold
       them with the terminator. */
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
  /* RTLD_NOW makes an unresolved symbol fail here, where it can be reported, and not at a first
     call later. RTLD_LOCAL keeps the exports out of the global scope, which matters because each
     language library exports the same names. */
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
  /* A missing export comes back as NULL and is still NULL after the copy; LclibLoad relies on that
     to detect it. */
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

/* Fills the table in stages and sets Library last, so a non-NULL Library means that the version
   matched and the five other exports were found. On failure the table is left zeroed, unless it
   was NULL itself. Initialize is only looked up here, not called; that is the caller's step. */
int LclibLoad(const char* fileName, TLclibFunctions* functions) {
  void* library;
  if (functions == NULL) {
    LclibLoadErrorSet("no TLclibFunctions to fill");
    return LclibLoadNotLoaded;
  }
  /* Clears the table without unloading what it held, so a table still in use must go through
     LclibUnload first or its handle is lost. */
  memset(functions, 0, sizeof *functions);
  if (fileName == NULL) {
    LclibLoadErrorSet("no file name");
    return LclibLoadNotLoaded;
  }
  library = LclibModuleOpen(fileName);
  if (library == NULL) return LclibLoadNotLoaded;
  /* The version first: a library of another protocol may lack the other exports. */
  functions->ProtocolVersionGet = LclibLifecycleFind(library, "LocaleDLLProtocolVersionGet");
  if (functions->ProtocolVersionGet == NULL || functions->ProtocolVersionGet() != LocaleDLLProtocolVersion) {
    LclibLoadErrorSet("the library does not speak protocol version 2");
    LclibModuleClose(library);
    /* The pointers already found lead into the module just closed, so they must not stay in the
       table. */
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

/* Does not call UnInitialize. A host that initialised the library has to do that first, since the
   pointer is gone afterwards. A second call finds Library NULL and does nothing more than clear
   the table again. */
void LclibUnload(TLclibFunctions* functions) {
  if (functions == NULL) return;
  if (functions->Library != NULL) LclibModuleClose(functions->Library);
  memset(functions, 0, sizeof *functions);
}

const char* LclibLoadErrorText(void) { return LclibLoadError[0] != '\0' ? LclibLoadError : "no error"; }

/* UTF-8 to UTF-16 with a terminator; a byte that does not belong to a sound sequence becomes
 * U+FFFD. Null when memory ran out. */
static TLclibChar16* LclibUtf16Of(const char* text, size_t* length) {
  const unsigned char* bytes = (const unsigned char*)(text != NULL ? text : "");
  size_t count = strlen((const char*)bytes), index = 0, out = 0;
  /* One unit per input byte is enough: sequences of one to three bytes give one unit and four
     bytes give two. The extra unit is for the terminator. */
  TLclibChar16* units = (TLclibChar16*)malloc((count + 1) * sizeof(TLclibChar16));
  if (units == NULL) return NULL;
  while (index < count) {
    const unsigned lead = bytes[index];
    /* The lead byte gives the sequence length. 0xC0 and 0xC1 could only start overlong forms and
       0xF5 upwards would pass U+10FFFF, so they get 0, as do stray continuation bytes. */
    const size_t need = lead < 0x80                   ? 1
                        : lead >= 0xC2 && lead < 0xE0 ? 2
                        : lead >= 0xE0 && lead < 0xF0 ? 3
                        : lead >= 0xF0 && lead < 0xF5 ? 4
                                                      : 0;
    unsigned long point = need == 1 ? lead : need == 2 ? lead & 0x1F : need == 3 ? lead & 0x0F : lead & 0x07;
    size_t next;
    /* A sequence cut off by the end of the text is unsound, which also keeps the loop below from
       reading past it. */
    int sound = need != 0 && index + need <= count;
    for (next = 1; sound && next < need; ++next) {
      sound = (bytes[index + next] & 0xC0) == 0x80;
      /* Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 =
         0xE9. */
      point = (point << 6) | (bytes[index + next] & 0x3F);
    }
    /* Refuses what the lead byte alone cannot show: overlong three- and four-byte forms,
       surrogates, and points above U+10FFFF. */
    sound = sound && !(need == 3 && (point < 0x800 || (point >= 0xD800 && point < 0xE000))) &&
            !(need == 4 && (point < 0x10000 || point > 0x10FFFF));
    if (!sound) {
      units[out++] = 0xFFFD;
      /* Steps over one byte only, so that a sound character right after the bad lead is kept: E2
         82 41 gives U+FFFD, U+FFFD, "A". */
      ++index;
      continue;
    }
    if (point >= 0x10000) {
      /* A surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper bits give 0xD83D and lower
         ten bits 0xDE00. */
      units[out++] = (TLclibChar16)(0xD800 + ((point - 0x10000) >> 10));
      units[out++] = (TLclibChar16)(0xDC00 + ((point - 0x10000) & 0x3FF));
    } else {
      units[out++] = (TLclibChar16)point;
    }
    index += need;
  }
  units[out] = 0;
  *length = out;
  return units;
}

/* One text of the initialised library by `id`, or by the text point `point` of `pointUnits` units
 * when `id` is 0: its size first, then a buffer of that size, again only if the text grew in
 * between. The text with a terminator in memory of the caller's to free, its units in `count`;
 * NULL for a miss, or with `*exhausted` set when memory ran out. */
static TLclibChar16* LclibDataFetch(const TLclibFunctions* functions, TLocaleDLLUInt32 id, const TLclibChar16* point,
                                    size_t pointUnits, size_t* count, int* exhausted) {
  TLocaleDataRecord record;
  const TLocaleDLLUInt32 mode = LocaleDataMode, size = sizeof record;
  TLocaleDLLAddress address = (TLocaleDLLAddress)(size_t)&record;
  TLocaleDLLUInt32 errorCode = 0;
  TLclibChar16* units = NULL;
  int attempt;
  *exhausted = 0;
  if (functions->Library == NULL || functions->DataGet == NULL) return NULL;
  memset(&record, 0, sizeof record);
  record.ID = id;
  /* Sizes in the record are in bytes, two per unit, and the terminator is not counted. */
  record.TextPointSize = (TLocaleDLLUInt32)(pointUnits * 2);
  record.TextPointBuffer = (TLocaleDLLAddress)(size_t)point;
  /* TextBuffer is still 0 from the memset, so this call only asks for the size. */
  if (functions->DataGet(&mode, &address, &size, &errorCode) != 1) return NULL;
  /* The limit ends the loop if the text keeps growing between the calls. */
  for (attempt = 0; attempt < 4; ++attempt) {
    const TLocaleDLLUInt32 need = record.TextSize;
    /* Room for one more unit than reported, for the terminator written below. With a size of 20
       bytes the buffer has 22 and the terminator goes to units[10]. */
    TLclibChar16* grown = (TLclibChar16*)realloc(units, need + sizeof(TLclibChar16));
    if (grown == NULL) {
      /* A failed realloc leaves the old block allocated, so it is released here. */
      free(units);
      *exhausted = 1;
      return NULL;
    }
    units = grown;
    record.TextBuffer = (TLocaleDLLAddress)(size_t)units;
    if (functions->DataGet(&mode, &address, &size, &errorCode) != 1) break;
    /* A larger size than was offered means that the text grew; the next round takes the new size
       from the record. */
    if (record.TextSize <= need) {
      *count = record.TextSize / 2;
      units[*count] = 0; /* the library wrote UTF-16LE, which is TLclibChar16 on a little-endian host */
      return units;
    }
  }
  free(units);
  return NULL;
}

/* Gives the library's text, or the built-in English when the library has none. The caller frees
   the result. */
TLclibChar16* LclibStringText(const TLclibFunctions* functions, const TLclibStringName* name, size_t* length,
                              int* english) {
  TLclibChar16* units = NULL;
  size_t count = 0;
  int exhausted = 0;
  if (functions == NULL || name == NULL) return NULL;
  /* Identifier 0 must not reach LclibDataFetch, which would take it as a lookup by text point;
     such a name goes straight to English. */
  if (name->ID != 0) units = LclibDataFetch(functions, name->ID, NULL, 0, &count, &exhausted);
  /* Running out of memory is not a miss, so it does not turn into English; `english` and `length`
     stay unwritten. */
  if (exhausted) return NULL;
  if (english != NULL) *english = units == NULL;
  if (units == NULL) units = LclibUtf16Of(name->English, &count);
  if (units == NULL) return NULL;
  if (length != NULL) *length = count;
  return units;
}

/* Unlike LclibStringText this has no English fallback: NULL stands for a miss as well as for
   exhausted memory, and `length` is then left alone. */
TLclibChar16* LclibTextByTextPoint(const TLclibFunctions* functions, const char* textPoint, size_t* length) {
  size_t pointUnits = 0, count = 0;
  int exhausted = 0;
  TLclibChar16* point;
  TLclibChar16* units;
  if (functions == NULL || textPoint == NULL) return NULL;
  point = LclibUtf16Of(textPoint, &pointUnits);
  if (point == NULL) return NULL;
  /* Identifier 0: the text point is looked up. */
  units = LclibDataFetch(functions, 0, point, pointUnits, &count, &exhausted);
  /* The record held only the address of the point, so it has to live until the fetch has returned. */
  free(point);
  if (units != NULL && length != NULL) *length = count;
  return units;
}

/* Appends `count` units to `out` at `*used`; `out` has room for them. */
static void LclibUnitsAppend(TLclibChar16* out, size_t* used, const TLclibChar16* units, size_t count) {
  memcpy(out + *used, units, count * sizeof(TLclibChar16));
  *used += count;
}

static size_t LclibUnitsLength(const TLclibChar16* text) {
  size_t length = 0;
  while (text != NULL && text[length] != 0) ++length;
  return length;
}

/* %N at `index` of `text` names an argument that is given: its number from 0, else -1. */
static int LclibPlaceholder(const TLclibChar16* text, size_t length, size_t index, size_t count) {
  /* A "%" as the last unit gets 0 as its follower, which is no digit, so nothing past `length` is
     read. */
  const TLclibChar16 next = index + 1 < length ? text[index + 1] : 0;
  /* With two arguments "%2" gives 1, while "%3" gives -1 and stays in the text as written. Only
     one digit is read, so "%12" is the first argument followed by "2". */
  if (text[index] != '%' || next < '1' || next > '9' || (size_t)(next - '1') >= count) return -1;
  return next - '1';
}

/* Inserted arguments are not searched for placeholders themselves. The result is the caller's to
   free. */
TLclibChar16* LclibFormat(const TLclibChar16* text, size_t length, const TLclibChar16* const* arguments, size_t count,
                          size_t* resultLength) {
  size_t index, needed = 0, used = 0;
  TLclibChar16* out;
  if (text == NULL || (arguments == NULL && count > 0)) return NULL;
  /* One pass to measure, one to write: the same walk. */
  for (index = 0; index < length; ++index) {
    const int argument = LclibPlaceholder(text, length, index, count);
    if (argument >= 0) {
      needed += LclibUnitsLength(arguments[argument]);
      ++index;
    } else {
      /* "%%" counts as one unit, and stepping onto the second "%" keeps it from starting a
         placeholder: "%%1" comes out as "%1". */
      if (text[index] == '%' && index + 1 < length && text[index + 1] == '%') ++index;
      ++needed;
    }
  }
  out = (TLclibChar16*)malloc((needed + 1) * sizeof(TLclibChar16));
  if (out == NULL) return NULL;
  for (index = 0; index < length; ++index) {
    const int argument = LclibPlaceholder(text, length, index, count);
    if (argument >= 0) {
      LclibUnitsAppend(out, &used, arguments[argument], LclibUnitsLength(arguments[argument]));
      ++index;
    } else {
      if (text[index] == '%' && index + 1 < length && text[index + 1] == '%') ++index;
      out[used++] = text[index];
    }
  }
  out[used] = 0;
  if (resultLength != NULL) *resultLength = used;
  return out;
}

/* Removes the "&" marks that show accelerator keys, for places that display plain text. Units are
   only dropped, so a buffer of the input's length plus a terminator is enough. The caller frees
   it. */
TLclibChar16* LclibAcceleratorStrip(const TLclibChar16* text, size_t length, size_t* resultLength) {
  size_t index, used = 0;
  TLclibChar16* out;
  if (text == NULL) return NULL;
  out = (TLclibChar16*)malloc((length + 1) * sizeof(TLclibChar16));
  if (out == NULL) return NULL;
  for (index = 0; index < length; ++index) {
    /* "Name(&F)" becomes "Name". "(&&)" is excluded because its "&&" is a literal ampersand, so it
       comes out as "(&)". */
    if (text[index] == '(' && index + 3 < length && text[index + 1] == '&' && text[index + 2] != '&' &&
        text[index + 3] == ')') {
      index += 3; /* an accelerator in parentheses, as East Asian texts write it, goes whole */
    } else if (text[index] == '&') {
      /* "&&" writes one "&" here and the test two lines down skips the second; "&F" writes just
         "F". A lone "&" at the very end has no follower and is dropped. */
      if (index + 1 < length && text[index + 1] == '&') out[used++] = '&';
      if (index + 1 < length) ++index;
      if (text[index] != '&') out[used++] = text[index];
    } else {
      out[used++] = text[index];
    }
  }
  out[used] = 0;
  if (resultLength != NULL) *resultLength = used;
  return out;
}
