/* The kit's language-picking rule in C (include/lclib_language.c) against the tables of cases that
 * the Pascal twin runs too, the kit's own and the one drawn from CLDR; then each pick among the
 * built libraries is loaded and confirmed with LocaleInfoGet mode 0.
 * Usage: LanguagePickTest CASES CLDR_CASES [LIBRARY_FOLDER LIBRARY_SUFFIX]
 *        LanguagePickTest --present CAPACITY   (prints LclibLibrariesPresent's codes, for
 *                                               LibrariesPresentTest.sh) */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lclib_language.h"
#include "lclib_load.h"

/* Runs a table of cases, one per line, through the tag parser or the language pick, counts the
   results and exits with 0 when none failed, 1 when some did and 2 when it was called wrongly or
   the table cannot be used. Four fixed picks by identifier follow, and four more by name when a
   library folder is given. The lists are cut inside the line buffer of main: Split hands out
   pointers into it, which hold until the next line is read. LIST_MAX is the size of these lists,
   and words beyond 16 are dropped. */
#define LIST_MAX 16

/* A list of the table: words split at spaces, "-" for none, "\"\"" for the empty text. */
static size_t Split(char* text, char** items) {
  /* strtok gives no empty words, so the table writes the empty text as two quotes and this static
     buffer, which outlives the call, stands for it. */
  static char empty[] = "";
  size_t count = 0;
  /* strtok writes into `text` and keeps its place between calls, so one list has to be split to
     its end before the next is begun. */
  char* token = strtok(text, " ");
  while (token != NULL && count < LIST_MAX) {
    if (strcmp(token, "\"\"") == 0)
      items[count++] = empty;
    else if (strcmp(token, "-") != 0)
      items[count++] = token;
    token = strtok(NULL, " ");
  }
  return count;
}

/* A line "tag TEXT | PARSED": the parse as language-script-region, or "-" when not understood. */
static int TagCheck(char* text, const char* expected) {
  TLclibLocaleTag tag;
  char* items[LIST_MAX];
  char parsed[32];
  const size_t count = Split(text, items);
  if (count != 1) return 0;
  if (LclibLocaleTagParse(items[0], &tag))
    sprintf(parsed, "%s-%s-%s", tag.Language, tag.Script, tag.Region);
  else
    strcpy(parsed, "-");
  if (strcmp(parsed, expected) == 0) return 1;
  fprintf(stderr, "parsed as %s\n", parsed);
  return 0;
}

/* Loads lc<code><suffix> from `folder`, initialises it and confirms the code. */
static int Confirm(const char* folder, const char* suffix, TLocaleDLLUInt32 code) {
  char path[512];
  TLclibFunctions lclib;
  int confirmed = 0;
  /* 0x0404 with folder "out" and suffix ".dll" gives out/lc0404.dll. */
  sprintf(path, "%s/lc%04X%s", folder, (unsigned)code, suffix);
  if (LclibLoad(path, &lclib) != LclibLoadDone) {
    fprintf(stderr, "%s: %s\n", path, LclibLoadErrorText());
    return 0;
  }
  if (lclib.Initialize() == 1) {
    /* The second question flips one bit, 0x0404 to 0x0504, so a confirmation that accepts any code
       counts as a failure. */
    confirmed = LclibLanguageConfirm(lclib.InfoGet, code);
    /* A library is not what its name says: the confirmation refuses it. */
    if (LclibLanguageConfirm(lclib.InfoGet, code ^ 0x0100)) confirmed = 0;
    lclib.UnInitialize();
  }
  LclibUnload(&lclib);
  return confirmed;
}

/* Runs one table of cases: "PREFERRED | PRESENT | EXPECTED", where EXPECTED lists the codes any of
 * which may be picked, and "tag TEXT | PARSED" lines. */
static int CasesRun(const char* fileName, int* passed, int* failed) {
  FILE* cases = fopen(fileName, "r");
  char line[512];
  int lineNumber = 0;
  if (cases == NULL) {
    fprintf(stderr, "%s: cannot be read\n", fileName);
    return 0;
  }
  while (fgets(line, sizeof line, cases) != NULL) {
    char *preferredText, *presentText, *expectedText;
    char* preferred[LIST_MAX];
    char* items[LIST_MAX];
    TLocaleDLLUInt32 present[LIST_MAX];
    size_t preferredCount, presentCount, expectedCount, index;
    TLocaleDLLUInt32 chosen;
    int allowed = 0;
    ++lineNumber;
    line[strcspn(line, "\r\n")] = '\0';
    if (line[0] == '#' || line[0] == '\0') continue;
    if (strncmp(line, "tag ", 4) == 0) {
      char* expectedParse = strstr(line, " | ");
      int understood;
      if (expectedParse == NULL) {
        fprintf(stderr, "%s:%d: expected tag TEXT | PARSED\n", fileName, lineNumber);
        fclose(cases);
        return 0;
      }
      *expectedParse = '\0';
      understood = TagCheck(line + 4, expectedParse + 3);
      *passed += understood;
      *failed += !understood;
      if (!understood) fprintf(stderr, "FAIL: %s:%d: %s\n", fileName, lineNumber, line + 4);
      continue;
    }
    preferredText = line;
    presentText = strstr(line, " | ");
    expectedText = presentText != NULL ? strstr(presentText + 3, " | ") : NULL;
    if (expectedText == NULL) {
      fprintf(stderr, "%s:%d: expected PREFERRED | PRESENT | EXPECTED\n", fileName, lineNumber);
      fclose(cases);
      return 0;
    }
    *presentText = '\0';
    presentText += 3;
    *expectedText = '\0';
    expectedText += 3;
    presentCount = Split(presentText, items);
    for (index = 0; index < presentCount; ++index) present[index] = (TLocaleDLLUInt32)strtoul(items[index], NULL, 16);
    preferredCount = Split(preferredText, preferred);
    chosen = LclibLanguagePick((const char* const*)preferred, preferredCount, present, presentCount);
    expectedCount = Split(expectedText, items);
    for (index = 0; index < expectedCount; ++index)
      if ((TLocaleDLLUInt32)strtoul(items[index], NULL, 16) == chosen) allowed = 1;
    if (allowed) {
      ++*passed;
    } else {
      ++*failed;
      fprintf(stderr, "FAIL: %s:%d: %s picked %04X, expected %s\n", fileName, lineNumber, preferredText,
              (unsigned)chosen, expectedText);
    }
  }
  fclose(cases);
  return 1;
}

/* LclibLanguageOpen beside the built libraries: a second open of a language is the same library,
 * counted, and the last close uninitialises it; a library that the host initialised itself is shared
 * and left initialised; the report names what was asked, found and opened. */
static int OpenShared(const char* folder, const char* suffix) {
  const char* traditional[] = {"zh-TW"};
  const char* pseudo[] = {"qps-ploc"};
  TLclibFunctions first, second, own, again;
  char path[512];
  int sound = 1;
  sound &= LclibLanguageOpen(traditional, 1, &first) == 0x0404 && LclibLanguageOpen(traditional, 1, &second) == 0x0404;
  sound &= first.Library == second.Library && strstr(LclibLanguageOpenReport(), "lc0404 shared") != NULL;
  sound &= LclibLanguageClose(&first) == 1 && first.Library == NULL && LclibLanguageConfirm(second.InfoGet, 0x0404);
  sound &= LclibLanguageClose(&second) == 1 && LclibLanguageClose(&second) == 0;
  /* Closed by the last close: a new load initialises it afresh. */
  sprintf(path, "%s/lc0404%s", folder, suffix);
  if (LclibLoad(path, &again) == LclibLoadDone) {
    sound &= again.Initialize() == 1;
    again.UnInitialize();
    LclibUnload(&again);
  } else {
    sound = 0;
  }
  sprintf(path, "%s/lc0501%s", folder, suffix);
  if (LclibLoad(path, &own) == LclibLoadDone && own.Initialize() == 1) {
    sound &= LclibLanguageOpen(pseudo, 1, &first) == 0x0501 &&
             strstr(LclibLanguageOpenReport(), "initialised already elsewhere") != NULL;
    sound &= LclibLanguageClose(&first) == 1 && LclibLanguageConfirm(own.InfoGet, 0x0501);
    own.UnInitialize();
    LclibUnload(&own);
  } else {
    sound = 0;
  }
  sound &= LclibLanguageOpen(traditional, 1, NULL) == 0 && LclibLanguageClose(NULL) == 0;
  sound &= LclibLanguageOpen(traditional, 1, &first) == 0x0404 &&
           strncmp(LclibLanguageOpenReport(), "asked: zh-TW; found:", 20) == 0 &&
           strstr(LclibLanguageOpenReport(), " lc0409") != NULL &&
           strstr(LclibLanguageOpenReport(), "; opened lc0404") != NULL;
  LclibLanguageClose(&first);
  if (!sound) fprintf(stderr, "FAIL: LclibLanguageOpen shared: %s\n", LclibLanguageOpenReport());
  return sound;
}

int main(int argc, char** argv) {
  int passed = 0, failed = 0;
  if (argc == 3 && strcmp(argv[1], "--present") == 0) {
    TLocaleDLLUInt32 codes[LIST_MAX + 1];
    const size_t capacity = (size_t)atoi(argv[2]);
    size_t count, index;
    /* One more than asked for: a code written past the capacity shows. */
    codes[capacity < LIST_MAX ? capacity : LIST_MAX] = 0xFFFF;
    count = LclibLibrariesPresent(codes, capacity < LIST_MAX ? capacity : LIST_MAX);
    for (index = 0; index < count; ++index) printf("%s%04X", index > 0 ? " " : "", (unsigned)codes[index]);
    printf("%s\n", codes[capacity < LIST_MAX ? capacity : LIST_MAX] == 0xFFFF ? "" : " (past the capacity)");
    return 0;
  }
  if (argc != 3 && argc != 5) {
    fprintf(stderr, "usage: %s CASES CLDR_CASES [LIBRARY_FOLDER LIBRARY_SUFFIX]\n", argv[0]);
    return 2;
  }
  if (!CasesRun(argv[1], &passed, &failed) || !CasesRun(argv[2], &passed, &failed)) return 2;
  /* Identifiers as GetUserDefaultUILanguage gives them. */
  {
    const TLocaleDLLUInt32 present[] = {0x0404, 0x0409, 0x0501};
    const TLocaleDLLUInt32 hongKong[] = {0x0C04}, china[] = {0x0804}, unknown[] = {0x7777, 0x0404};
    const TLocaleDLLUInt32 unknownPresent[] = {0x7777, 0x0409};
    int results[4];
    size_t index;
    results[0] = LclibLanguagePickById(hongKong, 1, present, 3) == 0x0404;
    results[1] = LclibLanguagePickById(china, 1, present, 3) == 0x0409;
    results[2] = LclibLanguagePickById(unknown, 2, present, 3) == 0x0404;
    results[3] = LclibLanguagePickById(unknown, 2, unknownPresent, 2) == 0x7777;
    for (index = 0; index < 4; ++index) {
      if (results[index]) {
        ++passed;
      } else {
        ++failed;
        fprintf(stderr, "FAIL: LclibLanguagePickById case %u\n", (unsigned)index);
      }
    }
  }
  /* The built libraries: each pick is confirmed by the library itself. */
  if (argc == 5) {
    const char* users[] = {"zh-HK", "zh-CN", "qps-ploc", "fr-FR"};
    const TLocaleDLLUInt32 present[] = {0x0404, 0x0409, 0x0501};
    const TLocaleDLLUInt32 expected[] = {0x0404, 0x0409, 0x0501, 0x0409};
    size_t index;
    for (index = 0; index < 4; ++index) {
      const TLocaleDLLUInt32 chosen = LclibLanguagePick(&users[index], 1, present, 3);
      if (chosen == expected[index] && Confirm(argv[3], argv[4], chosen)) {
        ++passed;
      } else {
        ++failed;
        fprintf(stderr, "FAIL: %s picked %04X, not confirmed as %04X\n", users[index], (unsigned)chosen,
                (unsigned)expected[index]);
      }
    }
  }
  /* NULL where a text, a tag or a list is expected: sound, as lclib_language.h documents. */
  {
    const char* tags[] = {"zh-TW"};
    const TLocaleDLLUInt32 present[] = {0x0404, 0x0409};
    TLclibLocaleTag tag;
    /* A text in memory of its own size: nothing past its terminator is read. */
    char* exact = (char*)malloc(sizeof "zh_TW.UTF-8");
    int sound;
    if (exact == NULL) return 2;
    strcpy(exact, "zh_TW.UTF-8");
    sound = LclibLocaleTagParse(exact, &tag) == 1 && strcmp(tag.Script, "Hant") == 0;
    free(exact);
    sound = sound && LclibLocaleTagParse(NULL, &tag) == 0 && LclibLocaleTagParse("zh", NULL) == 0 &&
            LclibLocaleTagOfId(0x0404, NULL) == 0 && LclibLanguagePick(NULL, 3, present, 2) == 0x0409 &&
            LclibLanguagePick(tags, 1, NULL, 2) == 0 && LclibLanguagePickById(NULL, 3, present, 2) == 0x0409 &&
            LclibLanguagePickById(present, 1, NULL, 2) == 0;
    passed += sound;
    failed += !sound;
    if (!sound) fprintf(stderr, "FAIL: a NULL argument was not refused, or a text was read past its end\n");
  }
  if (argc == 5) {
    const int shared = OpenShared(argv[3], argv[4]);
    passed += shared;
    failed += !shared;
  }
  printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
