/* lclib_language.c: the kit's reference rule for picking a language's library, and the system's
 * side of it (see lclib_language.h). */
#ifndef _WIN32
#define _POSIX_C_SOURCE 200809L /* readlink and the directory calls under -std=c89 */
#endif
#include "lclib_language.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <unistd.h>
#endif

/* The tables below come from CLDR through scripts/language-table. */
typedef struct TLclibLocaleEntry {
  TLocaleDLLUInt32 ID;
  const char* Tag;
  const char* Language;
  const char* Script;
  const char* Region;
} TLclibLocaleEntry;

typedef struct TLclibLikelySubtag {
  const char* FromLanguage;
  const char* FromScript;
  const char* FromRegion;
  const char* Language;
  const char* Script;
  const char* Region;
} TLclibLikelySubtag;

/* Languages that BCP 47 or the system write otherwise, and the script and region they imply when
 * the tag gives none: Mandarin is Chinese, Cantonese is Chinese of Hong Kong in Traditional
 * script, Norwegian is Bokmål; iw and in are the old codes of Hebrew and Indonesian. */
typedef struct TLclibLanguageAlias {
  const char* From;
  const char* Language;
  const char* Script;
  const char* Region;
} TLclibLanguageAlias;

typedef struct TLclibParentLocale {
  const char* Language;
  const char* Script;
  const char* Region;
  const char* Parent;
} TLclibParentLocale;

typedef struct TLclibLanguageMatch {
  const char* Desired;
  const char* Supported;
} TLclibLanguageMatch;

#include "lclib_language_table.h"

#define LCLIB_COUNT(table) (sizeof table / sizeof table[0])

enum { LclibSubtagsMax = 8 };

/* These helpers know ASCII only, so their result does not depend on the C locale in force, as that
   of tolower or isalpha may. */
static char LclibLower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }
static char LclibUpper(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c; }
static int LclibIsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
static int LclibIsDigit(char c) { return c >= '0' && c <= '9'; }
static int LclibIsAlphaNumeric(char c) { return LclibIsAlpha(c) || LclibIsDigit(c); }

static const TLclibLocaleEntry* LclibLocaleFind(TLocaleDLLUInt32 id) {
  size_t index;
  for (index = 0; index < LCLIB_COUNT(LclibLocales); ++index)
    if (LclibLocales[index].ID == id) return &LclibLocales[index];
  return NULL;
}

/* Copies without a length check: the strings must fit the tag's fields, so a longer code in the
   tables needs wider fields first. */
static void LclibTagSet(TLclibLocaleTag* tag, const char* language, const char* script, const char* region) {
  strcpy(tag->Language, language);
  strcpy(tag->Script, script);
  strcpy(tag->Region, region);
}

int LclibLocaleTagOfId(TLocaleDLLUInt32 id, TLclibLocaleTag* tag) {
  const TLclibLocaleEntry* entry = LclibLocaleFind(id);
  if (tag == NULL) return 0;
  memset(tag, 0, sizeof *tag);
  if (entry == NULL) return 0;
  LclibTagSet(tag, entry->Language, entry->Script, entry->Region);
  return 1;
}

static const TLclibLikelySubtag* LclibLikelyFind(const char* language, const char* script, const char* region) {
  size_t index;
  for (index = 0; index < LCLIB_COUNT(LclibLikelySubtags); ++index) {
    const TLclibLikelySubtag* entry = &LclibLikelySubtags[index];
    if (strcmp(entry->FromLanguage, language) == 0 && strcmp(entry->FromScript, script) == 0 &&
        strcmp(entry->FromRegion, region) == 0)
      return entry;
  }
  return NULL;
}

/* Fills in the script and region (and for "und" the language) that CLDR finds most likely, trying
 * language-script-region, language-region, language-script, language, then und-script. 1 when the
 * tag then names a language and a script. */
static int LclibLikelySubtagsAdd(TLclibLocaleTag* tag) {
  const TLclibLikelySubtag* found = LclibLikelyFind(tag->Language, tag->Script, tag->Region);
  if (found == NULL) found = LclibLikelyFind(tag->Language, "", tag->Region);
  if (found == NULL) found = LclibLikelyFind(tag->Language, tag->Script, "");
  if (found == NULL) found = LclibLikelyFind(tag->Language, "", "");
  if (found == NULL && tag->Script[0] != '\0') found = LclibLikelyFind("und", tag->Script, "");
  /* CLDR has an entry for "und" alone, so und never stays. */
  if (found != NULL) {
    if (strcmp(tag->Language, "und") == 0) strcpy(tag->Language, found->Language);
    if (tag->Script[0] == '\0') strcpy(tag->Script, found->Script);
    if (tag->Region[0] == '\0') strcpy(tag->Region, found->Region);
  }
  return tag->Script[0] != '\0';
}

/* Digits in base 10 or 16, at most 0xFFFF (none reads as 0, which is no identifier); 0 for
 * anything else. */
static int LclibNumberRead(const char* text, unsigned base, TLocaleDLLUInt32* id) {
  unsigned long value = 0;
  for (; *text != '\0'; ++text) {
    const char c = LclibLower(*text);
    unsigned digit;
    if (LclibIsDigit(c))
      digit = (unsigned)(c - '0');
    else if (base == 16 && strchr("abcdef", c) != NULL)
      digit = (unsigned)(c - 'a' + 10);
    else
      return 0;
    value = value * base + digit;
    if (value > 0xFFFFUL) return 0;
  }
  *id = (TLocaleDLLUInt32)value;
  return 1;
}

/* "0x0404", "1028" in decimal, or the four hexadecimal digits of a file name ("0404", "0C04"). */
static int LclibIdParse(const char* text, TLclibLocaleTag* tag) {
  TLocaleDLLUInt32 id;
  /* The prefix settles the base: when the rest is no known identifier, the other readings are not
     tried. */
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return LclibNumberRead(text + 2, 16, &id) && LclibLocaleTagOfId(id, tag);
  /* Decimal goes first and counts only if the table has the number. "1028" is 0x0404 and is found
     here; "0404" is decimal 404, which has no row, so it falls through to the hexadecimal reading;
     "0C04" fails at the C. */
  if (LclibNumberRead(text, 10, &id) && LclibLocaleTagOfId(id, tag)) return 1;
  return strlen(text) == 4 && LclibNumberRead(text, 16, &id) && LclibLocaleTagOfId(id, tag);
}

/* One subtag of a tag: where it starts and how long it is. */
typedef struct TLclibSubtag {
  const char* Text;
  size_t Length;
} TLclibSubtag;

static int LclibSubtagAlpha(const TLclibSubtag* subtag) {
  size_t index;
  for (index = 0; index < subtag->Length; ++index)
    if (!LclibIsAlpha(subtag->Text[index])) return 0;
  return 1;
}

/* The first `count` subtags as CLDR writes an alias: lower case, joined by '_'; 0 when they are
 * longer than every alias. */
static int LclibAliasKey(const TLclibSubtag* subtags, size_t count, char* key, size_t capacity) {
  size_t index, used = 0, character;
  for (index = 0; index < count; ++index) {
    if (used + (index > 0) + subtags[index].Length >= capacity) return 0;
    if (index > 0) key[used++] = '_';
    for (character = 0; character < subtags[index].Length; ++character)
      key[used++] = LclibLower(subtags[index].Text[character]);
  }
  key[used] = '\0';
  return 1;
}

/* Follows CLDR's alias of the longest run of leading subtags (zh-min-nan is nan, cmn is zh, iw is
 * he); the number of subtags it stood for, or 0. */
static size_t LclibAliasFollow(const TLclibSubtag* subtags, size_t count, TLclibLocaleTag* tag) {
  size_t length, index;
  for (length = count < 3 ? count : 3; length > 0; --length) {
    char key[LCLIB_ALIAS_KEY_MAX];
    if (!LclibAliasKey(subtags, length, key, sizeof key)) continue;
    for (index = 0; index < LCLIB_COUNT(LclibLanguageAliases); ++index) {
      const TLclibLanguageAlias* alias = &LclibLanguageAliases[index];
      if (strcmp(alias->From, key) == 0) {
        LclibTagSet(tag, alias->Language, alias->Script, alias->Region);
        return length;
      }
    }
  }
  return 0;
}

/* Copies a subtag into `target` (room for it and a terminator): lower case, or upper case, or
 * title case for a script. */
static void LclibSubtagCopy(const TLclibSubtag* subtag, char* target, char (*change)(char)) {
  size_t index;
  memcpy(target, subtag->Text, subtag->Length);
  target[subtag->Length] = '\0';
  for (index = 0; target[index] != '\0'; ++index) target[index] = change(target[index]);
}

int LclibLocaleTagParse(const char* text, TLclibLocaleTag* tag) {
  /* Past `count`, the subtags are empty: a test of the next one finds nothing. */
  TLclibSubtag subtags[LclibSubtagsMax + 1];
  size_t count = 0, next;
  int region = 0; /* 1 once a region or a variant has been read: a script may no longer follow */
  if (tag == NULL) return 0;
  memset(tag, 0, sizeof *tag);
  memset(subtags, 0, sizeof subtags);
  if (text == NULL) return 0;
  if (LclibIsDigit(text[0])) return LclibIdParse(text, tag) && LclibLikelySubtagsAdd(tag);
  while (*text != '\0' && *text != '.' && *text != '@') {
    size_t length = 0;
    while (LclibIsAlphaNumeric(text[length])) ++length;
    if (length == 0 || length > 8 ||
        (text[length] != '\0' && text[length] != '-' && text[length] != '_' && text[length] != '.' &&
         text[length] != '@'))
      return 0;
    /* Subtags past the first few are variants and extensions: checked for their form only. */
    if (count < LclibSubtagsMax) {
      subtags[count].Text = text;
      subtags[count].Length = length;
      ++count;
    }
    text += length;
    if (*text == '-' || *text == '_') {
      ++text;
      if (*text == '\0') return 0;
    }
  }
  next = LclibAliasFollow(subtags, count, tag);
  if (next == 0) {
    if (subtags[0].Length < 2 || subtags[0].Length > 3 || !LclibSubtagAlpha(&subtags[0])) return 0;
    LclibSubtagCopy(&subtags[0], tag->Language, LclibLower);
    next = 1;
    /* An extended language subtag names the language itself: zh-hak is hak. */
    if (subtags[1].Length == 3 && LclibSubtagAlpha(&subtags[1])) {
      LclibSubtagCopy(&subtags[1], tag->Language, LclibLower);
      next = 2;
    }
  }
  /* The empty subtag past the last ones ends the loop, as a variant does. */
  for (; !region; ++next) {
    const TLclibSubtag* subtag = &subtags[next];
    if (subtag->Length == 4 && LclibIsAlpha(subtag->Text[0])) {
      LclibSubtagCopy(subtag, tag->Script, LclibLower);
      tag->Script[0] = LclibUpper(tag->Script[0]);
    } else if ((subtag->Length == 2 && LclibSubtagAlpha(subtag)) ||
               (subtag->Length == 3 && LclibIsDigit(subtag->Text[0]) && LclibIsDigit(subtag->Text[1]) &&
                LclibIsDigit(subtag->Text[2]))) {
      LclibSubtagCopy(subtag, tag->Region, LclibUpper);
      region = 1;
    } else {
      region = 1; /* a variant */
    }
  }
  if (*text == '.')
    while (*text != '\0' && *text != '@') ++text;
  if (strcmp(text, "@latin") == 0 && tag->Script[0] == '\0') strcpy(tag->Script, "Latn");
  if (strcmp(text, "@cyrillic") == 0 && tag->Script[0] == '\0') strcpy(tag->Script, "Cyrl");
  return LclibLikelySubtagsAdd(tag);
}

/* The region that a locale of `region` falls back to before its language and script alone, as
 * CLDR's parent locales give it (es-AR to es-419, en-AU to en-001, zh-Hant-MO to zh-Hant-HK);
 * NULL when it falls back to the language and script. */
static const char* LclibParentRegion(const char* language, const char* script, const char* region) {
  size_t index;
  for (index = 0; index < LCLIB_COUNT(LclibParentLocales); ++index) {
    const TLclibParentLocale* parent = &LclibParentLocales[index];
    if (strcmp(parent->Region, region) == 0 && strcmp(parent->Language, language) == 0 &&
        strcmp(parent->Script, script) == 0)
      return parent->Parent;
  }
  return NULL;
}

/* 1 when `region` is on the library's chain of parents, the language and script ("") included.
 * The generator refuses parents that loop. */
static int LclibRegionInherits(const TLclibLocaleEntry* library, const char* region) {
  const char* step;
  for (step = library->Region; step != NULL; step = LclibParentRegion(library->Language, library->Script, step))
    if (strcmp(step, region) == 0) return 1;
  return region[0] == '\0';
}

/* How near a library of the wanted script is, walking the wanted locale's parents from its own
 * region to its language and script alone: at each step a library of exactly that locale, then
 * one that inherits from it. Lower is nearer; -1 for another script. */
static int LclibNearness(const TLclibLocaleTag* wanted, const TLclibLocaleEntry* library) {
  const char* step;
  int depth = 0;
  if (strcmp(library->Script, wanted->Script) != 0) return -1;
  for (step = wanted->Region; step != NULL; step = LclibParentRegion(wanted->Language, wanted->Script, step)) {
    if (strcmp(library->Region, step) == 0) return 2 * depth;
    if (LclibRegionInherits(library, step)) return 2 * depth + 1;
    ++depth;
  }
  /* Every library of the script inherits from its language and script alone. */
  return 2 * depth + (library->Region[0] == '\0' ? 0 : 1);
}

/* 1 when CLDR counts a library of `supported` as serving a user of `desired` (yue by zh). */
static int LclibLanguageServes(const char* desired, const char* supported) {
  size_t index;
  for (index = 0; index < LCLIB_COUNT(LclibLanguageMatches); ++index)
    if (strcmp(LclibLanguageMatches[index].Desired, desired) == 0 &&
        strcmp(LclibLanguageMatches[index].Supported, supported) == 0)
      return 1;
  return 0;
}

/* The nearest library of the wanted language (`served` 0) or of a language that serves it (1); of
 * several equally near, the lowest identifier; 0 for none. */
static TLocaleDLLUInt32 LclibPickAmong(const TLclibLocaleTag* wanted, const TLocaleDLLUInt32* present,
                                       size_t presentCount, int served) {
  TLocaleDLLUInt32 best = 0;
  int bestNearness = 0;
  size_t index;
  for (index = 0; index < presentCount; ++index) {
    const TLclibLocaleEntry* library = LclibLocaleFind(present[index]);
    int nearness;
    if (library == NULL) continue;
    if (served ? !LclibLanguageServes(wanted->Language, library->Language)
               : strcmp(library->Language, wanted->Language) != 0)
      continue;
    nearness = LclibNearness(wanted, library);
    if (nearness < 0) continue;
    if (best == 0 || nearness < bestNearness || (nearness == bestNearness && present[index] < best)) {
      best = present[index];
      bestNearness = nearness;
    }
  }
  return best;
}

/* A library of the wanted language, else one of a language that serves it. */
static TLocaleDLLUInt32 LclibPickOne(const TLclibLocaleTag* wanted, const TLocaleDLLUInt32* present,
                                     size_t presentCount) {
  const TLocaleDLLUInt32 own = LclibPickAmong(wanted, present, presentCount, 0);
  return own != 0 ? own : LclibPickAmong(wanted, present, presentCount, 1);
}

/* Only the exact code LclibLanguageEnglish serves as the fallback; closeness plays no part, and 0
   means that there is nothing to offer. */
static TLocaleDLLUInt32 LclibEnglish(const TLocaleDLLUInt32* present, size_t presentCount) {
  size_t index;
  for (index = 0; index < presentCount; ++index)
    if (present[index] == LclibLanguageEnglish) return LclibLanguageEnglish;
  return 0;
}

TLocaleDLLUInt32 LclibLanguagePick(const char* const* preferred, size_t preferredCount, const TLocaleDLLUInt32* present,
                                   size_t presentCount) {
  size_t index;
  if (present == NULL) return 0;
  for (index = 0; preferred != NULL && index < preferredCount; ++index) {
    TLclibLocaleTag wanted;
    TLocaleDLLUInt32 chosen;
    if (!LclibLocaleTagParse(preferred[index], &wanted)) continue;
    chosen = LclibPickOne(&wanted, present, presentCount);
    if (chosen != 0) return chosen;
  }
  return LclibEnglish(present, presentCount);
}

TLocaleDLLUInt32 LclibLanguagePickById(const TLocaleDLLUInt32* preferred, size_t preferredCount,
                                       const TLocaleDLLUInt32* present, size_t presentCount) {
  size_t index;
  if (present == NULL) return 0;
  for (index = 0; preferred != NULL && index < preferredCount; ++index) {
    TLclibLocaleTag wanted;
    TLocaleDLLUInt32 chosen;
    size_t other;
    /* An identifier that the table does not know still finds its own library. */
    for (other = 0; other < presentCount; ++other)
      if (present[other] == preferred[index]) return preferred[index];
    /* The table's tag has its script; the region that a neutral identifier's tag lacks would lead
     * to the lowest library of the script all the same. */
    if (!LclibLocaleTagOfId(preferred[index], &wanted)) continue;
    chosen = LclibPickOne(&wanted, present, presentCount);
    if (chosen != 0) return chosen;
  }
  return LclibEnglish(present, presentCount);
}

int LclibLanguageConfirm(TLocaleDLLQueryFunction localeInfoGet, TLocaleDLLUInt32 id) {
  TLocaleInfoNamesRecord record;
  const TLocaleDLLUInt32 mode = LocaleInfoNamesMode, size = sizeof record;
  TLocaleDLLAddress address;
  TLocaleDLLUInt32 errorCode = 0;
  if (localeInfoGet == NULL) return 0;
  memset(&record, 0, sizeof record);
  address = (TLocaleDLLAddress)(size_t)&record;
  return localeInfoGet(&mode, &address, &size, &errorCode) == 1 && record.ID == id;
}

/* Appends one tag to the list; one that does not fit is left out. */
static void LclibLanguageListAdd(TLclibLanguageList* list, const char* tag, size_t length) {
  size_t used = 0, index;
  if (length == 0 || list->Count == LclibLanguageListMax) return;
  /* The tags lie one after another in Text, each with its terminator, so their lengths give the
     next free place. Tags points into the same structure: a plain copy of the list would still
     refer to the original's text. */
  for (index = 0; index < list->Count; ++index) used += strlen(list->Tags[index]) + 1;
  if (used + length + 1 > sizeof list->Text) return;
  memcpy(list->Text + used, tag, length);
  list->Text[used + length] = '\0';
  list->Tags[list->Count++] = list->Text + used;
}

/* "lc" and four hexadecimal digits, then `suffix`, in any letter case: the code, else 0. */
static TLocaleDLLUInt32 LclibLibraryNameCode(const char* name, const char* suffix) {
  TLocaleDLLUInt32 code = 0;
  char lower[16];
  size_t index;
  if (strlen(name) != 6 + strlen(suffix)) return 0;
  for (index = 0; name[index] != '\0'; ++index) lower[index] = LclibLower(name[index]);
  lower[index] = '\0';
  if (strncmp(lower, "lc", 2) != 0 || strcmp(lower + 6, suffix) != 0) return 0;
  lower[6] = '\0';
  return LclibNumberRead(lower + 2, 16, &code) ? code : 0;
}

/* Adds `code` in order; when `codes` is full, the highest code gives way. */
static size_t LclibCodeAdd(TLocaleDLLUInt32* codes, size_t count, size_t capacity, TLocaleDLLUInt32 code) {
  /* Keeps the lowest codes in ascending order whatever order the folder is read in. With room for
     three and 0x0407, 0x0409, 0x0C0A held, adding 0x040C drops 0x0C0A. A code of 0, meaning no
     library name, is ignored; duplicates are kept. */
  size_t at;
  if (code == 0 || capacity == 0) return count;
  if (count == capacity) {
    if (codes[count - 1] <= code) return count;
    --count;
  }
  at = count;
  while (at > 0 && codes[at - 1] > code) {
    codes[at] = codes[at - 1];
    --at;
  }
  codes[at] = code;
  return count + 1;
}

#ifdef _WIN32
typedef BOOL(WINAPI* TLclibPreferredLanguagesFunction)(DWORD flags, PULONG count, PWSTR buffer, PULONG size);

void LclibPreferredLanguagesGet(TLclibLanguageList* list) {
  /* Looked up rather than linked: the function is not declared for every _WIN32_WINNT. */
  FARPROC symbol = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetUserPreferredUILanguages");
  TLclibPreferredLanguagesFunction preferred = NULL;
  WCHAR names[LclibLanguageListTextMax];
  ULONG count = 0, size = LclibLanguageListTextMax;
  if (list == NULL) return;
  memset(list, 0, sizeof *list);
  memcpy(&preferred, &symbol, sizeof preferred);
  if (preferred != NULL && preferred(0x8 /* MUI_LANGUAGE_NAME */, &count, names, &size)) {
    const WCHAR* name = names;
    while (*name != 0 && name < names + size) {
      char tag[LclibLanguageListTextMax];
      size_t length = 0;
      for (; name[length] != 0; ++length) tag[length] = name[length] < 0x80 ? (char)name[length] : '?';
      LclibLanguageListAdd(list, tag, length);
      name += length + 1;
    }
  }
  if (list->Count == 0) {
    char tag[8];
    sprintf(tag, "0x%04X", (unsigned)GetUserDefaultUILanguage());
    LclibLanguageListAdd(list, tag, strlen(tag));
  }
}

/* The executable's folder with its final backslash, wide, in `folder` of `capacity` units; its
 * length, or 0. */
static size_t LclibExecutableFolder(WCHAR* folder, size_t capacity) {
  const DWORD length = GetModuleFileNameW(NULL, folder, (DWORD)capacity);
  size_t end = length;
  /* A path that was cut short is reported with a length equal to the capacity, so that counts as
     failure too. */
  if (length == 0 || length >= capacity) return 0;
  while (end > 0 && folder[end - 1] != L'\\' && folder[end - 1] != L'/') --end;
  folder[end] = 0;
  return end;
}

enum { LclibPathUnits = 32768 };

/* Appends an ASCII text to a wide one. */
static void LclibWideAppend(WCHAR* end, const char* text) {
  /* Copies the terminator as well; the caller must have left room for it. Both callers hold back
     16 units, and the longest text needs 11. */
  while ((*end++ = (WCHAR)(unsigned char)*text++) != 0) {
  }
}

size_t LclibLibrariesPresent(TLocaleDLLUInt32* codes, size_t capacity) {
  WCHAR* pattern;
  WIN32_FIND_DATAW found;
  HANDLE search;
  size_t length, count = 0;
  if (codes == NULL) return 0;
  pattern = (WCHAR*)malloc(LclibPathUnits * sizeof(WCHAR));
  if (pattern == NULL) return 0;
  length = LclibExecutableFolder(pattern, LclibPathUnits - 16);
  if (length == 0) {
    free(pattern);
    return 0;
  }
  LclibWideAppend(pattern + length, "lc????.dll");
  search = FindFirstFileW(pattern, &found);
  free(pattern);
  if (search == INVALID_HANDLE_VALUE) return 0;
  do {
    char name[16];
    size_t index;
    for (index = 0; index + 1 < sizeof name && found.cFileName[index] != 0; ++index)
      name[index] = found.cFileName[index] < 0x80 ? (char)found.cFileName[index] : '?';
    name[index] = '\0';
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
      count = LclibCodeAdd(codes, count, capacity, LclibLibraryNameCode(name, ".dll"));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return count;
}

int LclibLibraryPath(TLocaleDLLUInt32 code, char* path, size_t capacity) {
  WCHAR* wide;
  size_t length;
  int written = 0;
  /* With no room, WideCharToMultiByte would report the size it needs, not write the path. */
  if (path == NULL || capacity == 0) return 0;
  path[0] = '\0';
  wide = (WCHAR*)malloc(LclibPathUnits * sizeof(WCHAR));
  if (wide == NULL) return 0;
  length = LclibExecutableFolder(wide, LclibPathUnits - 16);
  if (length != 0 && code <= 0xFFFF) {
    char name[16];
    sprintf(name, "lc%04X.dll", (unsigned)code);
    LclibWideAppend(wide + length, name);
    written = WideCharToMultiByte(CP_UTF8, 0, wide, -1, path, (int)(capacity > 0x7FFFFFFF ? 0x7FFFFFFF : capacity),
                                  NULL, NULL) != 0;
  }
  free(wide);
  if (!written) path[0] = '\0';
  return written;
}
#else
void LclibPreferredLanguagesGet(TLclibLanguageList* list) {
  static const char* const variables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  const char* locale = NULL;
  const char* languages = getenv("LANGUAGE");
  size_t index;
  if (list == NULL) return;
  memset(list, 0, sizeof *list);
  for (index = 0; index < 3 && locale == NULL; ++index) {
    const char* value = getenv(variables[index]);
    if (value != NULL && value[0] != '\0') locale = value;
  }
  /* LANGUAGE counts only where a locale other than C is set, as for gettext. */
  if (locale == NULL || strcmp(locale, "C") == 0 || strncmp(locale, "C.", 2) == 0 || strcmp(locale, "POSIX") == 0)
    return;
  while (languages != NULL && *languages != '\0') {
    const size_t length = strcspn(languages, ":");
    LclibLanguageListAdd(list, languages, length);
    languages += length;
    if (*languages == ':') ++languages;
  }
  LclibLanguageListAdd(list, locale, strlen(locale));
}

/* The executable's folder with its final slash in `folder`; its length, or 0. */
static size_t LclibExecutableFolder(char* folder, size_t capacity) {
  const ssize_t length = readlink("/proc/self/exe", folder, capacity);
  size_t end;
  /* readlink writes no terminator and cuts silently, so a full buffer counts as failure; this also
     leaves room for the terminator below. */
  if (length <= 0 || (size_t)length >= capacity) return 0;
  end = (size_t)length;
  while (end > 0 && folder[end - 1] != '/') --end;
  folder[end] = '\0';
  return end;
}

size_t LclibLibrariesPresent(TLocaleDLLUInt32* codes, size_t capacity) {
  char folder[4096];
  DIR* directory;
  struct dirent* entry;
  size_t count = 0;
  if (codes == NULL || LclibExecutableFolder(folder, sizeof folder) == 0) return 0;
  directory = opendir(folder);
  if (directory == NULL) return 0;
  while ((entry = readdir(directory)) != NULL)
    count = LclibCodeAdd(codes, count, capacity, LclibLibraryNameCode(entry->d_name, ".so"));
  closedir(directory);
  return count;
}

int LclibLibraryPath(TLocaleDLLUInt32 code, char* path, size_t capacity) {
  char folder[4096];
  const size_t length = LclibExecutableFolder(folder, sizeof folder);
  char name[16];
  if (path == NULL || capacity == 0) return 0;
  path[0] = '\0';
  if (length == 0 || code > 0xFFFF || length + sizeof "lc0000.so" > capacity) return 0;
  sprintf(name, "lc%04X.so", (unsigned)code);
  memcpy(path, folder, length);
  memcpy(path + length, name, sizeof "lc0000.so");
  return 1;
}
#endif

/* The libraries that LclibLanguageOpen has open in this process: each module once, with its count
 * of opens, and whether this kit initialised it (a library that another part of the process had
 * initialised already is shared, never uninitialised here). */
typedef struct TLclibOpenLibrary {
  void* Library;
  TLocaleDLLUInt32 Code;
  size_t Opens;
  int Owned;
} TLclibOpenLibrary;

enum { LclibOpenLibrariesMax = 16, LclibOpenReportMax = 1024 };

static TLclibOpenLibrary LclibOpenLibraries[LclibOpenLibrariesMax];
static char LclibOpenReport[LclibOpenReportMax];

static TLclibOpenLibrary* LclibOpenLibraryFind(const void* library) {
  size_t index;
  for (index = 0; index < LclibOpenLibrariesMax; ++index)
    if (LclibOpenLibraries[index].Opens > 0 && LclibOpenLibraries[index].Library == library)
      return &LclibOpenLibraries[index];
  return NULL;
}

/* Appends to the report; what does not fit is cut, with the report still terminated. */
static void LclibReportAdd(const char* text) {
  const size_t used = strlen(LclibOpenReport);
  strncat(LclibOpenReport, text, LclibOpenReportMax - 1 - used);
}

static void LclibReportCode(const char* before, TLocaleDLLUInt32 code, const char* after) {
  char name[8];
  sprintf(name, "lc%04X", (unsigned)(code & 0xFFFFU));
  LclibReportAdd(before);
  LclibReportAdd(name);
  LclibReportAdd(after);
}

const char* LclibLanguageOpenReport(void) { return LclibOpenReport; }

/* Loads, initialises and confirms `code`, or shares it when this process has it open already. 1
 * with `functions` filled; 0 with the reason added to the report. */
static int LclibLanguageLoad(TLocaleDLLUInt32 code, TLclibFunctions* functions) {
  char path[4096];
  TLclibOpenLibrary* open;
  int owned;
  if (!LclibLibraryPath(code, path, sizeof path)) {
    LclibReportCode("; ", code, " refused: its path is too long or the executable's is unknown");
    return 0;
  }
  if (LclibLoad(path, functions) != LclibLoadDone) {
    LclibReportCode("; ", code, " refused: ");
    LclibReportAdd(LclibLoadErrorText());
    return 0;
  }
  open = LclibOpenLibraryFind(functions->Library);
  if (open != NULL) {
    /* The module's own count went up with the load; the close gives it back. */
    ++open->Opens;
    LclibReportCode("; ", code, " shared: this process has it open already");
    return 1;
  }
  owned = functions->Initialize() == 1;
  if (!LclibLanguageConfirm(functions->InfoGet, code)) {
    if (owned) functions->UnInitialize();
    LclibUnload(functions);
    LclibReportCode("; ", code,
                    owned ? " refused: it does not report the identifier of its file name"
                          : " refused: LocaleDLLInitialize returned 0 (memory ran out)");
    return 0;
  }
  for (open = LclibOpenLibraries; open < LclibOpenLibraries + LclibOpenLibrariesMax && open->Opens > 0; ++open) {
  }
  if (open == LclibOpenLibraries + LclibOpenLibrariesMax) {
    if (owned) functions->UnInitialize();
    LclibUnload(functions);
    LclibReportCode("; ", code, " refused: this process has 16 libraries open already");
    return 0;
  }
  open->Library = functions->Library;
  open->Code = code;
  open->Opens = 1;
  open->Owned = owned;
  if (!owned) LclibReportCode("; ", code, " shared: initialised already elsewhere in this process");
  return 1;
}

TLocaleDLLUInt32 LclibLanguageOpen(const char* const* preferred, size_t preferredCount, TLclibFunctions* functions) {
  TLclibLanguageList system;
  TLocaleDLLUInt32 present[64];
  size_t presentCount = LclibLibrariesPresent(present, sizeof present / sizeof present[0]), index;
  LclibOpenReport[0] = '\0';
  if (functions == NULL) {
    LclibReportAdd("no TLclibFunctions to fill");
    return 0;
  }
  memset(functions, 0, sizeof *functions);
  if (preferred == NULL) {
    LclibPreferredLanguagesGet(&system);
    preferred = system.Tags;
    preferredCount = system.Count;
  }
  LclibReportAdd("asked:");
  for (index = 0; index < preferredCount; ++index) {
    LclibReportAdd(" ");
    LclibReportAdd(preferred[index] != NULL ? preferred[index] : "(null)");
  }
  LclibReportAdd(preferredCount == 0 ? " none; found:" : "; found:");
  for (index = 0; index < presentCount; ++index) LclibReportCode(" ", present[index], "");
  if (presentCount == 0) LclibReportAdd(" none beside the executable");
  for (;;) {
    size_t kept = 0;
    const TLocaleDLLUInt32 code = LclibLanguagePick(preferred, preferredCount, present, presentCount);
    if (code == 0) {
      LclibReportAdd("; no library left of the languages asked for, nor lc0409 (English)");
      return 0;
    }
    if (LclibLanguageLoad(code, functions)) {
      LclibReportCode("; opened ", code, "");
      return code;
    }
    for (index = 0; index < presentCount; ++index)
      if (present[index] != code) present[kept++] = present[index];
    presentCount = kept;
  }
}

int LclibLanguageClose(TLclibFunctions* functions) {
  TLclibOpenLibrary* open = functions != NULL ? LclibOpenLibraryFind(functions->Library) : NULL;
  if (open == NULL) return 0;
  if (--open->Opens == 0 && open->Owned) functions->UnInitialize();
  LclibUnload(functions);
  return 1;
}
