/* lclib_language.h: picking the library for a user's languages, the kit's reference rule in C.
 *
 * The user's preferred user-interface languages come in order, as Windows locale identifiers or
 * BCP 47 tags; the libraries present are the codes of the files lc<code>.dll beside the host. For
 * each preferred language in turn:
 *   1. a library of exactly that locale (language, script and region), else
 *   2. a library of the same language and script; of several, the lowest identifier
 *      (zh-Hant-HK finds 0404 when 0C04 is not there; de-AT finds 0407);
 * and when no preferred language finds one: English (United States), 0409. A library is never
 * picked across scripts: zh-CN and zh-SG are Simplified Chinese (Hans) and get only a Simplified
 * library (0804, 1004), zh-TW, zh-HK and zh-MO are Traditional (Hant) and get only 0404, 0C04 or
 * 1404; sr-Latn never gets sr-Cyrl. A tag without a script takes its language's usual one (zh by
 * region: TW, HK, MO Traditional, anything else Simplified; sr Cyrillic).
 *
 * After loading and initialising the chosen library, confirm it with LclibLanguageConfirm
 * (LocaleInfoGet mode 0 must report the identifier that the file name promised); when it does
 * not, or the file does not load, drop that code from the present ones and pick again.
 *
 * Plain C89 and later, or C++; compile lclib_language.c with the host. */
#ifndef LCLIB_LANGUAGE_H
#define LCLIB_LANGUAGE_H

#include <stddef.h>

#include "lclib.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A locale as the rule compares it: lower-case language ("zh"), title-case script ("Hant"; never
 * empty after parsing), upper-case region ("TW", or "" for none). */
typedef struct TLclibLocaleTag {
  char Language[4];
  char Script[5];
  char Region[4];
} TLclibLocaleTag;

enum { LclibLanguageEnglish = 0x0409 };

/* `text` as a BCP 47 tag ("zh-Hant-TW", "zh-TW", "de"; "_" is taken for "-", and a POSIX suffix
 * such as ".UTF-8" is dropped) or a Windows locale identifier ("0x0404" in hexadecimal, "1028" in
 * decimal). 1 when understood, else 0. */
int LclibLocaleTagParse(const char* text, TLclibLocaleTag* tag);
/* The tag of a Windows locale identifier that the kit's table knows; 0 for one it does not. */
int LclibLocaleTagOfId(TLocaleDLLUInt32 id, TLclibLocaleTag* tag);

/* The rule above: the code of the library to load, or 0 when none fits and 0409 is not present
 * either. Preferences that are not understood are skipped. */
TLocaleDLLUInt32 LclibLanguagePick(const char* const* preferred, size_t preferredCount, const TLocaleDLLUInt32* present,
                                   size_t presentCount);
/* The same for preferences given as Windows locale identifiers, such as GetUserDefaultUILanguage's. */
TLocaleDLLUInt32 LclibLanguagePickById(const TLocaleDLLUInt32* preferred, size_t preferredCount,
                                       const TLocaleDLLUInt32* present, size_t presentCount);

/* 1 when the initialised library behind `localeInfoGet` reports `id` in LocaleInfoGet mode 0. */
int LclibLanguageConfirm(TLocaleDLLQueryFunction localeInfoGet, TLocaleDLLUInt32 id);

#ifdef __cplusplus
}
#endif

#endif /* LCLIB_LANGUAGE_H */
