/* A sample host in C: picks the user's language among the libraries beside it, loads that one by
 * full path, checks its protocol version, reads the program and locale information and looks
 * strings up, every text asked for its size first and then fetched into a buffer of exactly that
 * size; a string the library lacks is shown in English from the catalogue.
 *
 * It needs only the kit: lclib.h, lclib_load.h, lclib_load.c, lclib_language.h, lclib_language.c
 * and lclib_strings.h beside it, and the lc<code>.dll files beside the program.
 *   Windows (mingw-w64): i686-w64-mingw32-gcc -std=c99 host.c lclib_load.c lclib_language.c -o host-c.exe
 *   Linux (the development twin lc<code>.so): gcc -m32 -std=c99 host.c lclib_load.c lclib_language.c -ldl -o host-c
 *
 * Usage: host-c [--language TAG]... [ID | TEXT-POINT]...   (the languages in order of preference,
 * BCP 47 tags or Windows locale identifiers, the user's own when none is given; a number asks by
 * identifier, anything else by text point; text points are the host's English texts, ASCII).
 * Without requests it shows two strings of the catalogue lclib_strings.h. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lclib.h"
#include "lclib_language.h"
#include "lclib_load.h"
#include "lclib_strings.h"

/* A record carries 32-bit addresses: this host is a 32-bit program, as every host of the library. */
typedef char THostIs32Bit[sizeof(void*) == 4 ? 1 : -1];

static TLocaleDLLAddress AddressOf(const void* pointer) { return (TLocaleDLLAddress)(size_t)pointer; }

/* Prints UTF-16LE bytes as UTF-8. */
static void TextPrint(const unsigned char* bytes, TLocaleDLLUInt32 size) {
  TLocaleDLLUInt32 index;
  for (index = 0; index + 1 < size; index += 2) {
    unsigned long unit = bytes[index] | (bytes[index + 1] << 8);
    if (unit >= 0xD800 && unit < 0xDC00 && index + 3 < size) {
      const unsigned long low = bytes[index + 2] | (bytes[index + 3] << 8);
      if (low >= 0xDC00 && low < 0xE000) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        index += 2;
      }
    }
    if (unit < 0x80) {
      putchar((int)unit);
    } else if (unit < 0x800) {
      putchar((int)(0xC0 | (unit >> 6)));
      putchar((int)(0x80 | (unit & 0x3F)));
    } else if (unit < 0x10000) {
      putchar((int)(0xE0 | (unit >> 12)));
      putchar((int)(0x80 | ((unit >> 6) & 0x3F)));
      putchar((int)(0x80 | (unit & 0x3F)));
    } else {
      putchar((int)(0xF0 | (unit >> 18)));
      putchar((int)(0x80 | ((unit >> 12) & 0x3F)));
      putchar((int)(0x80 | ((unit >> 6) & 0x3F)));
      putchar((int)(0x80 | (unit & 0x3F)));
    }
  }
}

/* One size and buffer pair of a record and the buffer the host owns for it. */
typedef struct TTextPair {
  TLocaleDLLUInt32* Size;
  TLocaleDLLAddress* Buffer;
  unsigned char* Bytes;
} TTextPair;

/* The first call: capacity 0 and no buffer, so that the library only reports the size. */
static void PairSizeAsk(TTextPair* pair) {
  *pair->Size = 0;
  *pair->Buffer = 0;
  pair->Bytes = NULL;
}

/* The second call brings a buffer of the size that the first call reported. */
static int PairBufferGive(TTextPair* pair) {
  pair->Bytes = (unsigned char*)malloc(*pair->Size + 1);
  *pair->Buffer = AddressOf(pair->Bytes);
  return pair->Bytes != NULL;
}

static void PairPrint(const char* label, const TTextPair* pair) {
  printf("  %s: ", label);
  TextPrint(pair->Bytes, *pair->Size);
  putchar('\n');
}

static TLocaleDLLInt32 Query(TLocaleDLLQueryFunction function, TLocaleDLLUInt32 mode, void* record,
                             TLocaleDLLUInt32 size) {
  const TLocaleDLLAddress address = AddressOf(record);
  TLocaleDLLUInt32 errorCode = 0;
  return function(&mode, &address, &size, &errorCode);
}

/* The 8-bit texts of the information record have no terminator: the zeroed gap after each ends it. */
static void FixedPrint(const char* label, const char* text, size_t width) {
  const char* end = (const char*)memchr(text, 0, width);
  printf("  %s: %.*s\n", label, (int)(end != NULL ? (size_t)(end - text) : width), text);
}

static int ProgramPrint(TLocaleDLLQueryFunction dllInfoGet) {
  static const char* const labels[] = {"Status", "Manufacturer", "Name", "Code name", "Type"};
  TLocaleDLLInfoRecord record;
  TTextPair pairs[5];
  int index, ok = 1;
  memset(&record, 0, sizeof record);
  pairs[0].Size = &record.ProgramStatusSize, pairs[0].Buffer = &record.ProgramStatusBuffer;
  pairs[1].Size = &record.ManufactorNameSize, pairs[1].Buffer = &record.ManufactorNameBuffer;
  pairs[2].Size = &record.ProgramNameSize, pairs[2].Buffer = &record.ProgramNameBuffer;
  pairs[3].Size = &record.ProgramCodeNameSize, pairs[3].Buffer = &record.ProgramCodeNameBuffer;
  pairs[4].Size = &record.ProgramTypeSize, pairs[4].Buffer = &record.ProgramTypeBuffer;
  for (index = 0; index < 5; ++index) PairSizeAsk(&pairs[index]);
  if (Query(dllInfoGet, LocaleDLLInfoMode, &record, sizeof record) != 1) return 0;
  for (index = 0; index < 5; ++index) ok = PairBufferGive(&pairs[index]) && ok;
  ok = ok && Query(dllInfoGet, LocaleDLLInfoMode, &record, sizeof record) == 1;
  if (ok) {
    printf("Program:\n");
    FixedPrint("Product code", record.QuorvaneProductCode, sizeof record.QuorvaneProductCode);
    FixedPrint("Program code", record.QuorvaneProgramCode, sizeof record.QuorvaneProgramCode);
    FixedPrint("Binary code", record.QuorvaneBinaryCode, sizeof record.QuorvaneBinaryCode);
    printf("  Version: %u.%u.%u.%u\n", record.ProgramVersionMain, record.ProgramVersionSecond,
           record.ProgramVersionThird, record.ProgramVersionFourth);
    printf("  Engineering release: %s\n", record.IngerearingRelease != 0 ? "yes" : "no");
    FixedPrint("Date", record.ProgramDate, sizeof record.ProgramDate);
    for (index = 0; index < 5; ++index) PairPrint(labels[index], &pairs[index]);
  }
  for (index = 0; index < 5; ++index) free(pairs[index].Bytes);
  return ok;
}

static int LocalePrint(TLocaleDLLQueryFunction infoGet) {
  static const char* const labels[] = {"English name", "Local name", "Windows name"};
  TLocaleInfoNamesRecord names;
  TLocaleInfoTranslatedByRecord translatedBy;
  TTextPair pairs[3];
  int index, ok = 1;
  memset(&names, 0, sizeof names);
  memset(&translatedBy, 0, sizeof translatedBy);
  pairs[0].Size = &names.NameOnEnglishSize, pairs[0].Buffer = &names.NameOnEnglishBuffer;
  pairs[1].Size = &names.NameOnLocalSize, pairs[1].Buffer = &names.NameOnLocalBuffer;
  pairs[2].Size = &names.MicrosoftNameSize, pairs[2].Buffer = &names.MicrosoftNameBuffer;
  for (index = 0; index < 3; ++index) PairSizeAsk(&pairs[index]);
  if (Query(infoGet, LocaleInfoNamesMode, &names, sizeof names) != 1) return 0;
  for (index = 0; index < 3; ++index) ok = PairBufferGive(&pairs[index]) && ok;
  ok = ok && Query(infoGet, LocaleInfoNamesMode, &names, sizeof names) == 1 &&
       Query(infoGet, LocaleInfoTranslatedByMode, &translatedBy, sizeof translatedBy) == 1;
  if (ok) {
    printf("Locale:\n  ID: %u (0x%04X)\n", names.ID, names.ID);
    for (index = 0; index < 3; ++index) PairPrint(labels[index], &pairs[index]);
    printf("  Translator code: %u\n", translatedBy.TranslatedBy);
  }
  for (index = 0; index < 3; ++index) free(pairs[index].Bytes);
  return ok;
}

/* One string by identifier or text point; 0 only when the library failed us, not for a miss. */
static int StringPrint(TLocaleDLLQueryFunction dataGet, const char* request) {
  TLocaleDataRecord record;
  TTextPair text;
  char* end;
  const unsigned long id = strtoul(request, &end, 10);
  const size_t length = strlen(request);
  unsigned char* textPoint = (unsigned char*)malloc(2 * length + 1);
  size_t index;
  int ok = 1;
  if (textPoint == NULL) return 0;
  memset(&record, 0, sizeof record);
  if (*request != '\0' && *end == '\0' && id != 0) {
    record.ID = (TLocaleDLLUInt32)id;
    printf("  %lu: ", id);
  } else {
    /* ASCII to UTF-16LE. */
    for (index = 0; index < length; ++index) {
      textPoint[2 * index] = (unsigned char)request[index];
      textPoint[2 * index + 1] = 0;
    }
    record.TextPointSize = (TLocaleDLLUInt32)(2 * length);
    record.TextPointBuffer = AddressOf(textPoint);
    printf("  \"%s\": ", request);
  }
  text.Size = &record.TextSize, text.Buffer = &record.TextBuffer;
  PairSizeAsk(&text);
  if (Query(dataGet, LocaleDataMode, &record, sizeof record) != 1) {
    printf("(none)\n");
  } else {
    ok = PairBufferGive(&text) && Query(dataGet, LocaleDataMode, &record, sizeof record) == 1;
    if (ok) TextPrint(text.Bytes, record.TextSize);
    putchar('\n');
    free(text.Bytes);
  }
  free(textPoint);
  return ok;
}

/* A catalogue string as the user sees it: the library's text, or the English when it has none. */
static int CataloguePrint(const TLclibFunctions* lclib, const TLclibStringName* name, const char* label) {
  size_t length;
  int english;
  TLclibChar16* text = LclibStringText(lclib, name, &length, &english);
  if (text == NULL) return 0;
  printf("  %s: ", label);
  TextPrint((const unsigned char*)text, (TLocaleDLLUInt32)(2 * length));
  printf("%s\n", english ? " (English)" : "");
  free(text);
  return 1;
}

int main(int argc, char** argv) {
  TLclibFunctions lclib;
  const char* languages[8];
  size_t languageCount = 0;
  int first = 1, index, ok;
  while (first + 1 < argc && strcmp(argv[first], "--language") == 0 && languageCount < 8) {
    languages[languageCount++] = argv[first + 1];
    first += 2;
  }
  /* Picks among the lc<code>.dll beside this program, loads the pick by full path, initialises and
   * confirms it (lclib_language.c); without --language, for the user's preferred languages. */
  if (LclibLanguageOpen(languageCount > 0 ? languages : NULL, languageCount, &lclib) == 0) {
    fprintf(stderr, "%s: no library of these languages, nor lc0409, beside the program: %s\n", argv[0],
            LclibLanguageOpenReport());
    return 1;
  }
  printf("Protocol version: %d\n", (int)lclib.ProtocolVersionGet());
  ok = ProgramPrint(lclib.DLLInfoGet) && LocalePrint(lclib.InfoGet);
  if (ok) printf("Strings:\n");
  if (ok && first == argc)
    ok = CataloguePrint(&lclib, &LclibString_About_OkButton, "LclibString_About_OkButton") &&
         CataloguePrint(&lclib, &LclibString_MainWindow_FileMenu_SaveAs, "LclibString_MainWindow_FileMenu_SaveAs");
  for (index = first; ok && index < argc; ++index) ok = StringPrint(lclib.DataGet, argv[index]);
  LclibLanguageClose(&lclib);
  if (!ok) fprintf(stderr, "%s: a query was refused\n", argv[0]);
  return ok ? 0 : 1;
}
