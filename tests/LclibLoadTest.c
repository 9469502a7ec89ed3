/* The kit's C helpers against the built libraries beside this program: LclibStringText's English
 * on a miss and never on a hit, and what LclibLibrariesPresent and LclibLibraryPath find beside
 * the executable.
 * Usage: LclibLoadTest (from the folder of the libraries lc0404, lc0409 and lc0501) */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lclib_language.h"
#include "lclib_load.h"
#include "lclib_strings.h"

static int passed, failed;

static void Check(int condition, const char* what, unsigned id) {
  if (condition) {
    ++passed;
  } else {
    ++failed;
    fprintf(stderr, "FAIL: %s (%u)\n", what, id);
  }
}

/* `text` of `length` units is `expected`, given as UTF-16 units with a terminator. */
static int UnitsAre(const TLclibChar16* text, size_t length, const TLclibChar16* expected) {
  size_t index;
  for (index = 0; index < length; ++index)
    if (expected[index] == 0 || text[index] != expected[index]) return 0;
  return expected[length] == 0 && text[length] == 0;
}

/* The library's own answer for `id`, size first, as UTF-16 units; null for a miss. */
static TLclibChar16* LibraryText(const TLclibFunctions* lclib, TLocaleDLLUInt32 id, size_t* length) {
  TLocaleDataRecord record;
  const TLocaleDLLUInt32 mode = LocaleDataMode, size = sizeof record;
  TLocaleDLLAddress address = (TLocaleDLLAddress)(size_t)&record;
  TLocaleDLLUInt32 errorCode = 0;
  TLclibChar16* text;
  memset(&record, 0, sizeof record);
  record.ID = id;
  if (lclib->DataGet(&mode, &address, &size, &errorCode) != 1) return NULL;
  text = (TLclibChar16*)calloc(record.TextSize / 2 + 1, sizeof(TLclibChar16));
  record.TextBuffer = (TLocaleDLLAddress)(size_t)text;
  if (text == NULL || lclib->DataGet(&mode, &address, &size, &errorCode) != 1) exit(2);
  *length = record.TextSize / 2;
  return text;
}

int main(void) {
  static const TLclibChar16 fallback[] = {'F', 'a', 'l', 'l', 'b', 'a', 'c', 'k', ' ', 0xA9, ' ', 0xD83D, 0xDE00, 0};
  static const TLclibChar16 ok[] = {'O', 'K', 0};
  const TLclibStringName missing = {4000000000u, "No such - string", "Fallback \302\251 \360\237\230\200"};
  TLclibFunctions lclib, none;
  TLocaleDLLUInt32 present[8];
  char path[4096];
  size_t count, index, length;
  int english = -1;
  TLclibChar16* text;

  count = LclibLibrariesPresent(present, 8);
  Check(count == 3 && present[0] == 0x0404 && present[1] == 0x0409 && present[2] == 0x0501,
        "the libraries beside the program, in order", (unsigned)count);
  Check(LclibLibrariesPresent(present, 1) == 1 && present[0] == 0x0404, "at most the capacity", 1);
  Check(LclibLibraryPath(0x0C04, path, sizeof path) && strstr(path, "lc0C04.") != NULL && path[0] != 'l',
        "a full path, four upper-case digits", 0x0C04);
  Check(!LclibLibraryPath(0x0404, path, 4) && path[0] == '\0', "a path that does not fit is empty", 4);
  /* No room, or NULL where a buffer, a list or a name belongs: refused, nothing written. */
  path[0] = 'x';
  Check(!LclibLibraryPath(0x0404, path, 0) && path[0] == 'x', "capacity 0: 0, nothing written", 0);
  Check(!LclibLibraryPath(0x0404, NULL, sizeof path), "a NULL path buffer is refused", 0);
  Check(LclibLibrariesPresent(NULL, 8) == 0, "a NULL list of codes is refused", 0);
  Check(LclibLoad(NULL, &lclib) == LclibLoadNotLoaded && lclib.Library == NULL, "a NULL file name is refused", 0);
  Check(LclibLoad(path, NULL) == LclibLoadNotLoaded, "NULL functions are refused", 0);
  Check(LclibStringText(NULL, &LclibString_About_OkButton, NULL, NULL) == NULL, "LclibStringText: NULL functions", 0);
  Check(LclibLanguageConfirm(NULL, 0x0404) == 0, "LclibLanguageConfirm: a NULL export", 0);
  LclibUnload(NULL);
  LclibPreferredLanguagesGet(NULL);
  Check(LclibLibraryPath(0x0404, path, sizeof path) && LclibLoad(path, &lclib) == LclibLoadDone &&
            lclib.Initialize() == 1,
        "lc0404 loads by its full path", 0x0404);
  if (failed != 0) return 1;

  Check(LclibStringText(&lclib, NULL, &length, &english) == NULL, "LclibStringText: a NULL name", 0);
  text = LclibStringText(&lclib, &missing, &length, &english);
  Check(text != NULL && english == 1 && UnitsAre(text, length, fallback), "a miss is answered in English", missing.ID);
  free(text);
  /* Every string the library has comes from the library, the empty ones too; any other is English. */
  for (index = 0; index < LclibStringCount; ++index) {
    size_t expectedLength = 0;
    TLclibChar16* expected = LibraryText(&lclib, LclibStrings[index].ID, &expectedLength);
    english = -1;
    text = LclibStringText(&lclib, &LclibStrings[index], &length, &english);
    if (expected != NULL)
      Check(text != NULL && english == 0 && length == expectedLength && UnitsAre(text, length, expected),
            "a hit is the library's text", LclibStrings[index].ID);
    else
      Check(text != NULL && english == 1, "a miss is English", LclibStrings[index].ID);
    free(expected);
    free(text);
  }
  lclib.UnInitialize();
  LclibUnload(&lclib);
  /* Nothing loaded: English. */
  memset(&none, 0, sizeof none);
  text = LclibStringText(&none, &LclibString_About_OkButton, &length, &english);
  Check(text != NULL && english == 1 && UnitsAre(text, length, ok), "no library: English", 331);
  free(text);
  printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
