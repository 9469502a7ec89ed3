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

/* Windows locale identifiers and their tags; the languages a host is likely to ship. */
typedef struct TLclibLocaleEntry {
  TLocaleDLLUInt32 ID;
  const char* Language;
  const char* Script;
  const char* Region;
} TLclibLocaleEntry;

static const TLclibLocaleEntry LclibLocales[] = {
    {0x0401, "ar", "Arab", "SA"}, {0x0402, "bg", "Cyrl", "BG"}, {0x0403, "ca", "Latn", "ES"},
    {0x0404, "zh", "Hant", "TW"}, {0x0405, "cs", "Latn", "CZ"}, {0x0406, "da", "Latn", "DK"},
    {0x0407, "de", "Latn", "DE"}, {0x0408, "el", "Grek", "GR"}, {0x0409, "en", "Latn", "US"},
    {0x040A, "es", "Latn", "ES"}, {0x040B, "fi", "Latn", "FI"}, {0x040C, "fr", "Latn", "FR"},
    {0x040D, "he", "Hebr", "IL"}, {0x040E, "hu", "Latn", "HU"}, {0x0410, "it", "Latn", "IT"},
    {0x0411, "ja", "Jpan", "JP"}, {0x0412, "ko", "Kore", "KR"}, {0x0413, "nl", "Latn", "NL"},
    {0x0414, "nb", "Latn", "NO"}, {0x0415, "pl", "Latn", "PL"}, {0x0416, "pt", "Latn", "BR"},
    {0x0418, "ro", "Latn", "RO"}, {0x0419, "ru", "Cyrl", "RU"}, {0x041A, "hr", "Latn", "HR"},
    {0x041B, "sk", "Latn", "SK"}, {0x041D, "sv", "Latn", "SE"}, {0x041E, "th", "Thai", "TH"},
    {0x041F, "tr", "Latn", "TR"}, {0x0421, "id", "Latn", "ID"}, {0x0422, "uk", "Cyrl", "UA"},
    {0x0424, "sl", "Latn", "SI"}, {0x0425, "et", "Latn", "EE"}, {0x0426, "lv", "Latn", "LV"},
    {0x0427, "lt", "Latn", "LT"}, {0x042A, "vi", "Latn", "VN"}, {0x0439, "hi", "Deva", "IN"},
    {0x043E, "ms", "Latn", "MY"}, {0x0501, "qps", "Ploc", ""},  {0x0804, "zh", "Hans", "CN"},
    {0x0807, "de", "Latn", "CH"}, {0x0809, "en", "Latn", "GB"}, {0x080A, "es", "Latn", "MX"},
    {0x080C, "fr", "Latn", "BE"}, {0x0814, "nn", "Latn", "NO"}, {0x0816, "pt", "Latn", "PT"},
    {0x081A, "sr", "Latn", "CS"}, {0x0C04, "zh", "Hant", "HK"}, {0x0C07, "de", "Latn", "AT"},
    {0x0C09, "en", "Latn", "AU"}, {0x0C0A, "es", "Latn", "ES"}, {0x0C0C, "fr", "Latn", "CA"},
    {0x0C1A, "sr", "Cyrl", "CS"}, {0x1004, "zh", "Hans", "SG"}, {0x1009, "en", "Latn", "CA"},
    {0x100A, "es", "Latn", "GT"}, {0x1404, "zh", "Hant", "MO"}, {0x1409, "en", "Latn", "NZ"},
    {0x140A, "es", "Latn", "CR"}, {0x1809, "en", "Latn", "IE"}, {0x180A, "es", "Latn", "PA"},
    {0x1C0A, "es", "Latn", "DO"}, {0x200A, "es", "Latn", "VE"}, {0x240A, "es", "Latn", "CO"},
    {0x241A, "sr", "Latn", "RS"}, {0x280A, "es", "Latn", "PE"}, {0x281A, "sr", "Cyrl", "RS"},
    {0x2C0A, "es", "Latn", "AR"}, {0x300A, "es", "Latn", "EC"}, {0x340A, "es", "Latn", "CL"},
    {0x380A, "es", "Latn", "UY"}, {0x3C0A, "es", "Latn", "PY"}, {0x400A, "es", "Latn", "BO"},
    {0x440A, "es", "Latn", "SV"}, {0x480A, "es", "Latn", "HN"}, {0x4C0A, "es", "Latn", "NI"},
    {0x500A, "es", "Latn", "PR"}, {0x540A, "es", "Latn", "US"}, {0x580A, "es", "Latn", "419"},
};

/* Languages that BCP 47 or the system write otherwise, and the script and region they imply when
 * the tag gives none: Mandarin is Chinese, Cantonese is Chinese of Hong Kong in Traditional
 * script, Norwegian is Bokmål; iw and in are the old codes of Hebrew and Indonesian. */
typedef struct TLclibLanguageAlias {
  const char* From;
  const char* Language;
  const char* Script;
  const char* Region;
} TLclibLanguageAlias;

static const TLclibLanguageAlias LclibLanguageAliases[] = {
    {"cmn", "zh", "", ""}, {"yue", "zh", "Hant", "HK"}, {"no", "nb", "", ""},
    {"iw", "he", "", ""},  {"in", "id", "", ""},
};

/* The regions that share a library of the group's region: Spanish of Latin America (UN M.49 419),
 * with the United States, whose Spanish is Latin American. */
static const char LclibLatinAmerica[] = " 419 AR BO BR BZ CL CO CR CU DO EC GT HN MX NI PA PE PR PY SV US UY VE ";

static char LclibLower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }
static char LclibUpper(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c; }
static int LclibIsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
static int LclibIsDigit(char c) { return c >= '0' && c <= '9'; }
static int LclibIsAlphaNumeric(char c) { return LclibIsAlpha(c) || LclibIsDigit(c); }

static void LclibTagSet(TLclibLocaleTag* tag, const char* language, const char* script, const char* region) {
  strcpy(tag->Language, language);
  strcpy(tag->Script, script);
  strcpy(tag->Region, region);
}

int LclibLocaleTagOfId(TLocaleDLLUInt32 id, TLclibLocaleTag* tag) {
  size_t index;
  for (index = 0; index < sizeof LclibLocales / sizeof LclibLocales[0]; ++index) {
    if (LclibLocales[index].ID == id) {
      LclibTagSet(tag, LclibLocales[index].Language, LclibLocales[index].Script, LclibLocales[index].Region);
      return 1;
    }
  }
  return 0;
}

static void LclibAliasFollow(TLclibLocaleTag* tag) {
  size_t index;
  for (index = 0; index < sizeof LclibLanguageAliases / sizeof LclibLanguageAliases[0]; ++index) {
    const TLclibLanguageAlias* alias = &LclibLanguageAliases[index];
    if (strcmp(tag->Language, alias->From) != 0) continue;
    strcpy(tag->Language, alias->Language);
    if (tag->Script[0] == '\0') strcpy(tag->Script, alias->Script);
    if (tag->Region[0] == '\0') strcpy(tag->Region, alias->Region);
    return;
  }
}

/* A tag without a script takes its language's usual one. */
static void LclibScriptInfer(TLclibLocaleTag* tag) {
  size_t index;
  if (tag->Script[0] != '\0') return;
  if (strcmp(tag->Language, "zh") == 0) {
    const char* region = tag->Region;
    strcpy(tag->Script,
           strcmp(region, "TW") == 0 || strcmp(region, "HK") == 0 || strcmp(region, "MO") == 0 ? "Hant" : "Hans");
    return;
  }
  if (strcmp(tag->Language, "sr") == 0) {
    strcpy(tag->Script, "Cyrl");
    return;
  }
  for (index = 0; index < sizeof LclibLocales / sizeof LclibLocales[0]; ++index) {
    if (strcmp(LclibLocales[index].Language, tag->Language) == 0) {
      strcpy(tag->Script, LclibLocales[index].Script);
      return;
    }
  }
  strcpy(tag->Script, "Zyyy"); /* unknown language: compares by language alone */
}

/* Digits in base 10 or 16, at most 0xFFFF; 0 for anything else. */
static int LclibNumberRead(const char* text, unsigned base, TLocaleDLLUInt32* id) {
  unsigned long value = 0;
  if (*text == '\0') return 0;
  for (; *text != '\0'; ++text) {
    const char c = LclibLower(*text);
    unsigned digit;
    if (LclibIsDigit(c))
      digit = (unsigned)(c - '0');
    else if (base == 16 && c >= 'a' && c <= 'f')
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
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return LclibNumberRead(text + 2, 16, &id) && LclibLocaleTagOfId(id, tag);
  if (LclibNumberRead(text, 10, &id) && LclibLocaleTagOfId(id, tag)) return 1;
  return strlen(text) == 4 && LclibNumberRead(text, 16, &id) && LclibLocaleTagOfId(id, tag);
}

int LclibLocaleTagParse(const char* text, TLclibLocaleTag* tag) {
  size_t length, index;
  int position = 0; /* 0 language, 1 extended language, 2 script, 3 region, 4 variants and extensions */
  memset(tag, 0, sizeof *tag);
  if (LclibIsDigit(text[0])) return LclibIdParse(text, tag);
  while (*text != '\0' && *text != '.' && *text != '@') {
    length = 0;
    while (LclibIsAlphaNumeric(text[length])) ++length;
    if (length == 0 || length > 8 ||
        (text[length] != '\0' && text[length] != '-' && text[length] != '_' && text[length] != '.' &&
         text[length] != '@'))
      return 0;
    if (position == 0) {
      if (length < 2 || length > 3) return 0;
      for (index = 0; index < length; ++index) {
        if (!LclibIsAlpha(text[index])) return 0;
        tag->Language[index] = LclibLower(text[index]);
      }
      tag->Language[length] = '\0';
      position = 1;
    } else if (position == 1 && length == 3 && LclibIsAlpha(text[0]) && LclibIsAlpha(text[1]) &&
               LclibIsAlpha(text[2])) {
      /* An extended language subtag names the language itself: zh-yue is yue. */
      for (index = 0; index < 3; ++index) tag->Language[index] = LclibLower(text[index]);
      tag->Language[3] = '\0';
      position = 2;
    } else if (position <= 2 && length == 4 && LclibIsAlpha(text[0])) {
      tag->Script[0] = LclibUpper(text[0]);
      for (index = 1; index < 4; ++index) tag->Script[index] = LclibLower(text[index]);
      position = 3;
    } else if (position <= 3 &&
               ((length == 2 && LclibIsAlpha(text[0]) && LclibIsAlpha(text[1])) ||
                (length == 3 && LclibIsDigit(text[0]) && LclibIsDigit(text[1]) && LclibIsDigit(text[2])))) {
      for (index = 0; index < length; ++index) tag->Region[index] = LclibUpper(text[index]);
      tag->Region[length] = '\0';
      position = 4;
    } else {
      /* A variant or an extension: checked for its form, not looked at. */
      position = 4;
    }
    text += length;
    if (*text == '-' || *text == '_') {
      ++text;
      if (*text == '\0') return 0;
    }
  }
  if (*text == '.')
    while (*text != '\0' && *text != '@') ++text;
  if (*text == '@') {
    if (strcmp(text, "@latin") == 0 && tag->Script[0] == '\0') strcpy(tag->Script, "Latn");
    if (strcmp(text, "@cyrillic") == 0 && tag->Script[0] == '\0') strcpy(tag->Script, "Cyrl");
  }
  if (tag->Language[0] == '\0') return 0;
  LclibAliasFollow(tag);
  LclibScriptInfer(tag);
  return 1;
}

static int LclibRegionLatinAmerican(const TLclibLocaleTag* tag) {
  char key[6];
  if (strcmp(tag->Language, "es") != 0 || tag->Region[0] == '\0') return 0;
  sprintf(key, " %s ", tag->Region);
  return strstr(LclibLatinAmerica, key) != NULL;
}

/* How close a library is to the wanted locale: 3 the same locale, 2 the same region group, 1 the
 * same language and script, 0 not to be picked. */
static int LclibCloseness(const TLclibLocaleTag* wanted, const TLclibLocaleTag* library) {
  if (strcmp(library->Language, wanted->Language) != 0 || strcmp(library->Script, wanted->Script) != 0) return 0;
  if (strcmp(library->Region, wanted->Region) == 0) return 3;
  if (LclibRegionLatinAmerican(wanted) && LclibRegionLatinAmerican(library)) return 2;
  return 1;
}

static TLocaleDLLUInt32 LclibPickOne(const TLclibLocaleTag* wanted, const TLocaleDLLUInt32* present,
                                     size_t presentCount) {
  TLocaleDLLUInt32 best = 0;
  int bestCloseness = 0;
  size_t index;
  for (index = 0; index < presentCount; ++index) {
    TLclibLocaleTag tag;
    int closeness;
    if (!LclibLocaleTagOfId(present[index], &tag)) continue;
    closeness = LclibCloseness(wanted, &tag);
    if (closeness > bestCloseness || (closeness == bestCloseness && closeness > 0 && present[index] < best)) {
      best = present[index];
      bestCloseness = closeness;
    }
  }
  return best;
}

static TLocaleDLLUInt32 LclibEnglish(const TLocaleDLLUInt32* present, size_t presentCount) {
  size_t index;
  for (index = 0; index < presentCount; ++index)
    if (present[index] == LclibLanguageEnglish) return LclibLanguageEnglish;
  return 0;
}

TLocaleDLLUInt32 LclibLanguagePick(const char* const* preferred, size_t preferredCount, const TLocaleDLLUInt32* present,
                                   size_t presentCount) {
  size_t index;
  for (index = 0; index < preferredCount; ++index) {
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
  for (index = 0; index < preferredCount; ++index) {
    TLclibLocaleTag wanted;
    TLocaleDLLUInt32 chosen;
    size_t other;
    /* An identifier that the table does not know still finds its own library. */
    for (other = 0; other < presentCount; ++other)
      if (present[other] == preferred[index]) return preferred[index];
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
  memset(&record, 0, sizeof record);
  address = (TLocaleDLLAddress)(size_t)&record;
  return localeInfoGet(&mode, &address, &size, &errorCode) == 1 && record.ID == id;
}

/* Appends one tag to the list; one that does not fit is left out. */
static void LclibLanguageListAdd(TLclibLanguageList* list, const char* tag, size_t length) {
  size_t used = 0, index;
  if (length == 0 || list->Count == LclibLanguageListMax) return;
  for (index = 0; index < list->Count; ++index) used += strlen(list->Tags[index]) + 1;
  if (used + length + 1 > sizeof list->Text) return;
  memcpy(list->Text + used, tag, length);
  list->Text[used + length] = '\0';
  list->Tags[list->Count++] = list->Text + used;
}

/* "lc" and four hexadecimal digits, then `suffix`, in any letter case: the code, else 0. */
static TLocaleDLLUInt32 LclibLibraryNameCode(const char* name, const char* suffix) {
  TLocaleDLLUInt32 code = 0;
  size_t index;
  char digits[5];
  if (LclibLower(name[0]) != 'l' || LclibLower(name[1]) != 'c') return 0;
  for (index = 0; index < 4; ++index) {
    digits[index] = name[2 + index];
    if (digits[index] == '\0') return 0;
  }
  digits[4] = '\0';
  for (index = 0; suffix[index] != '\0' || name[6 + index] != '\0'; ++index)
    if (LclibLower(name[6 + index]) != suffix[index]) return 0;
  return LclibNumberRead(digits, 16, &code) ? code : 0;
}

/* Adds `code` in order; when `codes` is full, the highest code gives way. */
static size_t LclibCodeAdd(TLocaleDLLUInt32* codes, size_t count, size_t capacity, TLocaleDLLUInt32 code) {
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
  if (length == 0 || length >= capacity) return 0;
  while (end > 0 && folder[end - 1] != L'\\' && folder[end - 1] != L'/') --end;
  folder[end] = 0;
  return end;
}

enum { LclibPathUnits = 32768 };

/* Appends an ASCII text to a wide one. */
static void LclibWideAppend(WCHAR* end, const char* text) {
  while ((*end++ = (WCHAR)(unsigned char)*text++) != 0) {
  }
}

size_t LclibLibrariesPresent(TLocaleDLLUInt32* codes, size_t capacity) {
  WCHAR* pattern = (WCHAR*)malloc(LclibPathUnits * sizeof(WCHAR));
  WIN32_FIND_DATAW found;
  HANDLE search;
  size_t length, count = 0;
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
  WCHAR* wide = (WCHAR*)malloc(LclibPathUnits * sizeof(WCHAR));
  size_t length;
  int written = 0;
  if (capacity > 0) path[0] = '\0';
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
  if (!written && capacity > 0) path[0] = '\0';
  return written;
}
#else
void LclibPreferredLanguagesGet(TLclibLanguageList* list) {
  static const char* const variables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  const char* locale = NULL;
  const char* languages = getenv("LANGUAGE");
  size_t index;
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
  if (LclibExecutableFolder(folder, sizeof folder) == 0) return 0;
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
  if (capacity > 0) path[0] = '\0';
  if (length == 0 || code > 0xFFFF || length + sizeof "lc0000.so" > capacity) return 0;
  sprintf(name, "lc%04X.so", (unsigned)code);
  memcpy(path, folder, length);
  memcpy(path + length, name, sizeof "lc0000.so");
  return 1;
}
#endif

TLocaleDLLUInt32 LclibLanguageOpen(const char* const* preferred, size_t preferredCount, TLclibFunctions* functions) {
  TLclibLanguageList system;
  TLocaleDLLUInt32 present[64];
  size_t presentCount = LclibLibrariesPresent(present, sizeof present / sizeof present[0]);
  memset(functions, 0, sizeof *functions);
  if (preferred == NULL) {
    LclibPreferredLanguagesGet(&system);
    preferred = system.Tags;
    preferredCount = system.Count;
  }
  for (;;) {
    char path[4096];
    size_t index, kept = 0;
    const TLocaleDLLUInt32 code = LclibLanguagePick(preferred, preferredCount, present, presentCount);
    if (code == 0) return 0;
    if (LclibLibraryPath(code, path, sizeof path) && LclibLoad(path, functions) == LclibLoadDone) {
      if (functions->Initialize() == 1) {
        if (LclibLanguageConfirm(functions->InfoGet, code)) return code;
        functions->UnInitialize();
      }
      LclibUnload(functions);
    }
    for (index = 0; index < presentCount; ++index)
      if (present[index] != code) present[kept++] = present[index];
    presentCount = kept;
  }
}
