/* lclib_language.c: the kit's reference rule for picking a language's library (see lclib_language.h). */
#include "lclib_language.h"

#include <string.h>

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
    {0x080C, "fr", "Latn", "BE"}, {0x0816, "pt", "Latn", "PT"}, {0x081A, "sr", "Latn", "CS"},
    {0x0C04, "zh", "Hant", "HK"}, {0x0C07, "de", "Latn", "AT"}, {0x0C09, "en", "Latn", "AU"},
    {0x0C0A, "es", "Latn", "ES"}, {0x0C0C, "fr", "Latn", "CA"}, {0x0C1A, "sr", "Cyrl", "CS"},
    {0x1004, "zh", "Hans", "SG"}, {0x1009, "en", "Latn", "CA"}, {0x1404, "zh", "Hant", "MO"},
    {0x1409, "en", "Latn", "NZ"}, {0x1809, "en", "Latn", "IE"}, {0x241A, "sr", "Latn", "RS"},
    {0x281A, "sr", "Cyrl", "RS"},
};

static char LclibLower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }
static char LclibUpper(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c; }
static int LclibIsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
static int LclibIsDigit(char c) { return c >= '0' && c <= '9'; }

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

static int LclibNumberParse(const char* text, TLocaleDLLUInt32* id) {
  unsigned long value = 0;
  const int hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const char* cursor = hex ? text + 2 : text;
  if (*cursor == '\0') return 0;
  for (; *cursor != '\0'; ++cursor) {
    const char c = LclibLower(*cursor);
    int digit;
    if (LclibIsDigit(c))
      digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else
      return 0;
    value = value * (hex ? 16 : 10) + (unsigned long)digit;
    if (value > 0xFFFFUL) return 0;
  }
  *id = (TLocaleDLLUInt32)value;
  return 1;
}

int LclibLocaleTagParse(const char* text, TLclibLocaleTag* tag) {
  char part[9];
  size_t length, index;
  int position = 0; /* 0 language, 1 script, 2 region, 3 the rest */
  TLocaleDLLUInt32 id;
  memset(tag, 0, sizeof *tag);
  if (LclibIsDigit(text[0])) return LclibNumberParse(text, &id) && LclibLocaleTagOfId(id, tag);
  while (*text != '\0' && *text != '.' && *text != '@' && position < 3) {
    length = 0;
    while (text[length] != '\0' && text[length] != '-' && text[length] != '_' && text[length] != '.' &&
           text[length] != '@')
      ++length;
    if (length == 0 || length >= sizeof part) {
      if (position == 0) return 0;
      break;
    }
    for (index = 0; index < length; ++index) part[index] = text[index];
    part[length] = '\0';
    if (position == 0) {
      if (length < 2 || length > 3) return 0;
      for (index = 0; index < length; ++index) {
        if (!LclibIsAlpha(part[index])) return 0;
        tag->Language[index] = LclibLower(part[index]);
      }
      position = 1;
    } else if (position == 1 && length == 4 && LclibIsAlpha(part[0])) {
      tag->Script[0] = LclibUpper(part[0]);
      for (index = 1; index < 4; ++index) tag->Script[index] = LclibLower(part[index]);
      position = 2;
    } else if (position <= 2 &&
               ((length == 2 && LclibIsAlpha(part[0]) && LclibIsAlpha(part[1])) ||
                (length == 3 && LclibIsDigit(part[0]) && LclibIsDigit(part[1]) && LclibIsDigit(part[2])))) {
      for (index = 0; index < length; ++index) tag->Region[index] = LclibUpper(part[index]);
      position = 3;
    } else {
      break; /* a variant or an extension: not looked at */
    }
    text += length;
    if (*text == '-' || *text == '_') ++text;
  }
  LclibScriptInfer(tag);
  return 1;
}

static TLocaleDLLUInt32 LclibPickOne(const TLclibLocaleTag* wanted, const TLocaleDLLUInt32* present,
                                     size_t presentCount) {
  TLocaleDLLUInt32 sameScript = 0;
  size_t index;
  for (index = 0; index < presentCount; ++index) {
    TLclibLocaleTag tag;
    if (!LclibLocaleTagOfId(present[index], &tag)) continue;
    if (strcmp(tag.Language, wanted->Language) != 0 || strcmp(tag.Script, wanted->Script) != 0) continue;
    if (strcmp(tag.Region, wanted->Region) == 0) return present[index];
    if (sameScript == 0 || present[index] < sameScript) sameScript = present[index];
  }
  return sameScript;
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
