/* The kit's C helpers against the built libraries beside this program: LclibStringText's English
 * on a miss and never on a hit, what LclibLibrariesPresent and LclibLibraryPath find beside the
 * executable, and the text helpers over the table of fixtures/TextHelperCases.txt that the C++ and
 * Pascal tests read too.
 * Usage: LclibLoadTest CASES (from the folder of the libraries lc0404, lc0409 and lc0501) */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lclib_language.h"
#include "lclib_load.h"
#include "lclib_strings.h"

/* Check alone changes these. They start at zero as statics, and main builds its closing line and
   exit code from them. */
static int passed, failed;

/* A failed condition is counted and reported but does not stop the run, so main has to test
   `failed` itself before steps that depend on earlier ones. `id` is only printed: depending on the
   call it is a language code, a string identifier, a count or a line number. */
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
  /* Testing `expected` for its terminator first keeps a longer `text` from reading past it: three
     units against "OK" stop at index 2. */
  for (index = 0; index < length; ++index)
    if (expected[index] == 0 || text[index] != expected[index]) return 0;
  /* Catches an `expected` that goes on after `length` units. It also reads `text[length]`, so
     callers must pass a buffer with one unit beyond the length. */
  return expected[length] == 0 && text[length] == 0;
}

/* The library's own answer for `id`, size first, as UTF-16 units; null for a miss. */
static TLclibChar16* LibraryText(const TLclibFunctions* lclib, TLocaleDLLUInt32 id, size_t* length) {
  TLocaleDataRecord record;
  const TLocaleDLLUInt32 mode = LocaleDataMode, size = sizeof record;
  TLocaleDLLAddress address = (TLocaleDLLAddress)(size_t)&record;
  TLocaleDLLUInt32 errorCode = 0;
  TLclibChar16* text;
  /* Zeroing leaves TextBuffer null for the first query, which is made only to learn TextSize. */
  memset(&record, 0, sizeof record);
  record.ID = id;
  if (lclib->DataGet(&mode, &address, &size, &errorCode) != 1) return NULL;
  /* TextSize counts bytes, so a size of 4 gives two units and three are allocated, the last left
     zero by calloc as terminator. An empty text still gets one unit, which keeps it distinct from
     the NULL of a miss. */
  text = (TLclibChar16*)calloc(record.TextSize / 2 + 1, sizeof(TLclibChar16));
  record.TextBuffer = (TLocaleDLLAddress)(size_t)text;
  /* The second query reuses the record, now with a buffer. A failure here is no miss, so it ends
     the program with 2 instead of returning NULL. */
  if (text == NULL || lclib->DataGet(&mode, &address, &size, &errorCode) != 1) exit(2);
  *length = record.TextSize / 2;
  /* The caller frees the text. */
  return text;
}

/* UTF-8 to UTF-16 units with a terminator, "\\t" as a tab, for the table's texts; its length. */
static size_t Utf16From(const char* text, TLclibChar16* out, size_t capacity) {
  const unsigned char* bytes = (const unsigned char*)text;
  size_t used = 0;
  /* Each turn may write two units and a terminator must still follow. With a capacity of 64 the
     last turn starts at 60 and the terminator lands at 62 at the latest; longer text is cut there
     without notice. */
  while (*bytes != 0 && used + 3 < capacity) {
    unsigned long point;
    if (bytes[0] == '\\' && bytes[1] == 't') {
      point = '\t';
      bytes += 2;
    } else if (bytes[0] < 0x80) {
      point = *bytes++;
    } else if (bytes[0] < 0xE0) {
      /* The lead byte alone decides how many bytes are taken, so the input has to be well-formed
         UTF-8. C2 A9 gives (2 << 6) | 0x29 = 0xA9. */
      point = ((bytes[0] & 0x1FUL) << 6) | (bytes[1] & 0x3F);
      bytes += 2;
    } else if (bytes[0] < 0xF0) {
      point = ((bytes[0] & 0x0FUL) << 12) | ((bytes[1] & 0x3FUL) << 6) | (bytes[2] & 0x3F);
      bytes += 3;
    } else {
      point =
          ((bytes[0] & 0x07UL) << 18) | ((bytes[1] & 0x3FUL) << 12) | ((bytes[2] & 0x3FUL) << 6) | (bytes[3] & 0x3F);
      bytes += 4;
    }
    /* Points beyond 16 bits become a surrogate pair. For U+1F600 the remainder is 0xF600: its
       upper bits, 0x3D, give D83D and its lower ten, 0x200, give DE00. */
    if (point >= 0x10000) {
      out[used++] = (TLclibChar16)(0xD800 + ((point - 0x10000) >> 10));
      point = 0xDC00 + ((point - 0x10000) & 0x3FF);
    }
    out[used++] = (TLclibChar16)point;
  }
  out[used] = 0;
  return used;
}

/* One line of the table of text helpers: 1 when the C helper gives what it expects. */
static int TextCaseRun(char* line, const TLclibFunctions* chinese, const TLclibFunctions* english) {
  static const TLclibChar16 none[] = {'(', 'n', 'o', 'n', 'e', ')', 0},
                            empty[] = {'(', 'e', 'm', 'p', 't', 'y', ')', 0};
  /* A line reads SOURCE | ACTION | EXPECTED and is cut up in place, so the caller's buffer is
     changed. One without both separators counts as a failed case. */
  char* action = strstr(line, " | ");
  char* expectedText = action != NULL ? strstr(action + 3, " | ") : NULL;
  TLclibChar16 text[512], expected[512];
  TLclibChar16* actual = NULL;
  size_t length = 0, expectedLength, actualLength = 0;
  int sound;
  if (expectedText == NULL) return 0;
  *action = '\0';
  action += 3;
  *expectedText = '\0';
  expectedText += 3;
  expectedLength = Utf16From(expectedText, expected, 512);
  if (strncmp(line, "lookup ", 7) == 0) {
    /* Only the exact source "lookup 0404" selects the Chinese library; any other lookup goes to
       the English one. */
    actual = LclibTextByTextPoint(strcmp(line, "lookup 0404") == 0 ? chinese : english, action, &actualLength);
    /* NULL is a miss and length 0 an empty answer. The table spells them "(none)" and "(empty)" so
       that the two cannot be confused. */
    if (actual == NULL) return UnitsAre(none, 6, expected) && expectedLength == 6;
    sound = actualLength == 0 ? UnitsAre(empty, 7, expected) && expectedLength == 7
                              : UnitsAre(actual, actualLength, expected) && actualLength == expectedLength;
    free(actual);
    return sound;
  }
  if (strncmp(line, "text ", 5) == 0) {
    length = Utf16From(line + 5, text, 512);
  } else {
    /* The source is a four-digit code, a space and a decimal identifier, as in "0404 331", so the
       number starts at offset 5. */
    TLclibChar16* shipped = LibraryText(strncmp(line, "0404 ", 5) == 0 ? chinese : english,
                                        (TLocaleDLLUInt32)strtoul(line + 5, NULL, 10), &length);
    /* At most 511 units pass, leaving room in `text` for the terminator that is copied along. */
    if (shipped == NULL || length >= 512) return 0;
    memcpy(text, shipped, (length + 1) * sizeof(TLclibChar16));
    free(shipped);
  }
  if (strcmp(action, "strip") == 0) {
    actual = LclibAcceleratorStrip(text, length, &actualLength);
  } else if (strncmp(action, "format", 6) == 0) {
    /* `arguments` points into these buffers, so each word needs its own row until LclibFormat
       returns. At most nine words are taken, and none is valid too. */
    static TLclibChar16 words[9][64];
    const TLclibChar16* arguments[9];
    size_t count = 0;
    char* word = strtok(action + 6, " ");
    for (; word != NULL && count < 9; word = strtok(NULL, " "), ++count) {
      Utf16From(word, words[count], 64);
      arguments[count] = words[count];
    }
    actual = LclibFormat(text, length, arguments, count, &actualLength);
  }
  /* An action that is neither "strip" nor "format" leaves `actual` NULL and so fails here. */
  sound = actual != NULL && actualLength == expectedLength && UnitsAre(actual, actualLength, expected);
  free(actual);
  return sound;
}

int main(int argc, char** argv) {
  /* The UTF-16 form of the English in `missing` below: one two-byte character and one four-byte
     character, the latter as a surrogate pair. */
  static const TLclibChar16 fallback[] = {'F', 'a', 'l', 'l', 'b', 'a', 'c', 'k', ' ', 0xA9, ' ', 0xD83D, 0xDE00, 0};
  static const TLclibChar16 ok[] = {'O', 'K', 0};
  const TLclibStringName missing = {4000000000u, "No such - string", "Fallback \302\251 \360\237\230\200"};
  TLclibFunctions lclib, none, englishLibrary;
  TLocaleDLLUInt32 present[8];
  char path[4096];
  size_t count, index, length;
  /* -1 is neither answer, so a check for 0 or 1 also proves that the helper wrote the flag. */
  int english = -1;
  TLclibChar16* text;

  count = LclibLibrariesPresent(present, 8);
  Check(count == 3 && present[0] == 0x0404 && present[1] == 0x0409 && present[2] == 0x0501,
        "the libraries beside the program, in order", (unsigned)count);
  Check(LclibLibrariesPresent(present, 1) == 1 && present[0] == 0x0404, "at most the capacity", 1);
  /* 0x0C04 is not among the three libraries expected above: the path is composed whether or not
     such a library exists. A first character other than 'l' shows that a folder precedes the name. */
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
  /* These two return nothing to check; getting past them is the test. */
  LclibUnload(NULL);
  LclibPreferredLanguagesGet(NULL);
  Check(LclibLibraryPath(0x0404, path, sizeof path) && LclibLoad(path, &lclib) == LclibLoadDone &&
            lclib.Initialize() == 1,
        "lc0404 loads by its full path", 0x0404);
  /* Everything below calls into `lclib`, so an earlier failure ends the run here. */
  if (failed != 0) return 1;

  Check(LclibStringText(&lclib, NULL, &length, &english) == NULL, "LclibStringText: a NULL name", 0);
  text = LclibStringText(&lclib, &missing, &length, &english);
  Check(text != NULL && english == 1 && UnitsAre(text, length, fallback), "a miss is answered in English", missing.ID);
  free(text);
  /* Every string the library has comes from the library, the empty ones too; any other is English. */
  for (index = 0; index < LclibStringCount; ++index) {
    size_t expectedLength = 0;
    TLclibChar16* expected = LibraryText(&lclib, LclibStrings[index].ID, &expectedLength);
    /* Reset on each turn, or the flag from the previous string could satisfy the check. */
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
  /* The table of text helpers, over lc0404 and lc0409. */
  if (argc == 2 && LclibLibraryPath(0x0409, path, sizeof path) && LclibLoad(path, &englishLibrary) == LclibLoadDone &&
      englishLibrary.Initialize() == 1) {
    FILE* cases = fopen(argv[1], "r");
    char line[1024];
    int lineNumber = 0;
    /* A table that cannot be opened is a counted failure, and the loop is then skipped. */
    Check(cases != NULL, "the table of text helpers opens", 0);
    while (cases != NULL && fgets(line, sizeof line, cases) != NULL) {
      ++lineNumber;
      line[strcspn(line, "\r\n")] = '\0';
      /* Skipped lines have already been counted, so a reported number matches the line in the
         table. */
      if (line[0] == '#' || line[0] == '\0') continue;
      Check(TextCaseRun(line, &lclib, &englishLibrary), "a case of the text helpers, line", (unsigned)lineNumber);
    }
    if (cases != NULL) fclose(cases);
    englishLibrary.UnInitialize();
    LclibUnload(&englishLibrary);
  } else {
    /* A missing argument or an lc0409 that does not load fails the run instead of skipping the
       table. */
    Check(0, "LclibLoadTest CASES, with lc0409 beside it", 0);
  }
  {
    static const TLclibChar16 word[] = {'a', 0};
    const TLclibChar16* arguments[] = {NULL};
    /* A NULL list with a count of 1 is refused, whereas the list holding a NULL entry further down
       is accepted. */
    Check(LclibFormat(NULL, 0, NULL, 0, NULL) == NULL && LclibFormat(word, 1, NULL, 1, NULL) == NULL &&
              LclibAcceleratorStrip(NULL, 0, NULL) == NULL && LclibTextByTextPoint(&lclib, NULL, NULL) == NULL &&
              LclibTextByTextPoint(NULL, "About - OK button", NULL) == NULL,
          "the text helpers refuse NULL", 0);
    text = LclibFormat((const TLclibChar16*)word, 1, arguments, 1, &length);
    Check(text != NULL && length == 1 && text[0] == 'a', "a NULL argument is the empty text", 0);
    free(text);
  }
  /* The exports are called through the loaded library, so this has to precede the unload. */
  lclib.UnInitialize();
  LclibUnload(&lclib);
  /* Nothing loaded: English. */
  memset(&none, 0, sizeof none);
  /* A zeroed structure stands for no library and is answered in English, unlike the NULL pointer
     checked earlier, which gives NULL. */
  text = LclibStringText(&none, &LclibString_About_OkButton, &length, &english);
  Check(text != NULL && english == 1 && UnitsAre(text, length, ok), "no library: English", 331);
  free(text);
  printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
