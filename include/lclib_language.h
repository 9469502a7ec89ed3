/* lclib_language.h: picking the library for a user's languages, the kit's reference rule in C,
 * and what feeds it: the user's preferred languages and the libraries beside the executable.
 *
 * The user's preferred user-interface languages come in order, as Windows locale identifiers or
 * BCP 47 tags; the libraries present are the codes of the files lc<code>.dll beside the host. Each
 * preference is completed by CLDR's likely subtags (zh-TW is zh-Hant-TW, zh-US zh-Hant-US, yue-CN
 * yue-Hans-CN, und-HK zh-Hant-HK, 0x7C04 zh-Hant-TW) after CLDR's aliases (cmn is zh, zh-min-nan is
 * nan, iw is he). For each preference in turn, among the libraries of its language and script,
 * walking from its region through CLDR's parent locales to the language and script alone
 * (es-AR, es-419, es; zh-Hant-MO, zh-Hant-HK, zh-Hant):
 *   1. a library of exactly that step (lc7C04 is zh-Hant alone), else
 *   2. a library whose own parents pass through it (es-MX for es-AR once es-419 is not there);
 * of several at one step, the lowest identifier. Only when no library of the language fits, one of
 * a language that CLDR counts as serving it, by the same steps (Cantonese, Hakka and Min Nan by
 * Chinese of their script; Norwegian by Bokmal). When no preference finds one: English (United
 * States), 0409. A library is never picked across scripts: zh-CN and zh-SG are Simplified Chinese
 * (Hans) and get only a Simplified library (0804, 1004, 0004); zh-TW, zh-HK and zh-MO are
 * Traditional (Hant) and get only 0404, 0C04, 1404 or 7C04; sr-Latn never gets sr-Cyrl. The tables
 * come from CLDR through scripts/language-table (lclib_language_table.h); nothing is read at run
 * time.
 *
 * LclibLanguageOpen does all of it for the libraries beside the executable: it picks, loads by
 * full path, initialises and confirms the pick (LocaleInfoGet mode 0 must report the identifier
 * that the file name promised), and drops a pick that fails and picks again.
 *
 * Plain C89 and later, or C++; compile lclib_language.c and lclib_load.c with the host. */
#ifndef LCLIB_LANGUAGE_H
#define LCLIB_LANGUAGE_H

#include <stddef.h>

#include "lclib.h"
#include "lclib_load.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A locale as the rule compares it: lower-case language ("zh"), title-case script ("Hant"; never
 * empty after parsing), upper-case region ("TW", "419"; "" for a neutral identifier's tag). */
typedef struct TLclibLocaleTag {
  char Language[4];
  char Script[5];
  char Region[4];
} TLclibLocaleTag;

enum { LclibLanguageEnglish = 0x0409, LclibLanguageListMax = 16, LclibLanguageListTextMax = 512 };

/* `text` as a BCP 47 tag ("zh-Hant-TW", "zh-TW", "de", "zh-yue-HK"; "_" is taken for "-", a
 * POSIX suffix such as ".UTF-8" is dropped, "@latin" and "@cyrillic" give the script) or a Windows
 * locale identifier ("0x0404"; "0404", "0C04" or "1004" as the file names write it; "1028" in
 * decimal, which wins when both readings are identifiers the kit knows), completed by CLDR's likely
 * subtags ("zh-US" gives zh, Hant, US). 1 when understood, else 0 with `tag` emptied: NULL, the empty
 * text, a subtag that is not 1 to 8 letters and digits, an identifier the kit does not know, a
 * language for which CLDR knows no script. A NULL `tag` answers 0. */
int LclibLocaleTagParse(const char* text, TLclibLocaleTag* tag);
/* The tag of a Windows locale identifier that the kit's table knows, its script CLDR's likely one
 * and its region as the identifier has it ("" for 0x7C04); 0 for one it does not, or a NULL `tag`. */
int LclibLocaleTagOfId(TLocaleDLLUInt32 id, TLclibLocaleTag* tag);

/* The rule above: the code of the library to load, or 0 when none fits and 0409 is not present
 * either. Preferences that are not understood are skipped; NULL `preferred` is no preference, NULL
 * `present` no library (0). */
TLocaleDLLUInt32 LclibLanguagePick(const char* const* preferred, size_t preferredCount, const TLocaleDLLUInt32* present,
                                   size_t presentCount);
/* The same for preferences given as Windows locale identifiers, such as GetUserDefaultUILanguage's. */
TLocaleDLLUInt32 LclibLanguagePickById(const TLocaleDLLUInt32* preferred, size_t preferredCount,
                                       const TLocaleDLLUInt32* present, size_t presentCount);

/* 1 when the initialised library behind `localeInfoGet` reports `id` in LocaleInfoGet mode 0; 0
 * for a NULL `localeInfoGet`. */
int LclibLanguageConfirm(TLocaleDLLQueryFunction localeInfoGet, TLocaleDLLUInt32 id);

/* The user's preferred user-interface languages, most preferred first; Tags point into Text. */
typedef struct TLclibLanguageList {
  size_t Count;
  const char* Tags[LclibLanguageListMax];
  char Text[LclibLanguageListTextMax];
} TLclibLanguageList;

/* Windows: GetUserPreferredUILanguages, else GetUserDefaultUILanguage ("0x0404"). Linux: LANGUAGE,
 * LC_ALL, LC_MESSAGES and LANG. Count is 0 when the system names none; a NULL `list` is left alone. */
void LclibPreferredLanguagesGet(TLclibLanguageList* list);
/* The codes of the libraries beside the executable (lc<code>.dll; lc<code>.so on Linux), in
 * ascending order, the lowest `capacity` of them; returns how many it wrote (0 for NULL `codes`). */
size_t LclibLibrariesPresent(TLocaleDLLUInt32* codes, size_t capacity);
/* The full path of lc<code>.dll (lc<code>.so) in the executable's folder, UTF-8 with a terminator.
 * 1, or 0 when `capacity` is too small or the executable's path is unknown (then ""); 0 with
 * nothing written for a NULL `path` or a capacity of 0. */
int LclibLibraryPath(TLocaleDLLUInt32 code, char* path, size_t capacity);

/* Picks among the libraries beside the executable for `preferred` (the user's preferred languages
 * when it is null), loads the pick by full path, initialises and confirms it; a pick that does not
 * load, initialise or confirm is dropped and the next one picked. The code opened, with
 * `functions` filled and initialised (give it back with LclibLanguageClose), or 0 with nothing
 * loaded when no library is left (or `functions` is null). A language that this process has open
 * already through LclibLanguageOpen is the same library, shared: a count of opens, and the last
 * LclibLanguageClose uninitialises and unloads it. A library that another part of the process
 * initialised itself is shared too and never uninitialised here. Opens and closes belong to one
 * thread, as loading does. */
TLocaleDLLUInt32 LclibLanguageOpen(const char* const* preferred, size_t preferredCount, TLclibFunctions* functions);
/* Gives back one open of LclibLanguageOpen and clears `functions`: 1, or 0 (and nothing done) when
 * `functions` is null or holds no library that LclibLanguageOpen opened. */
int LclibLanguageClose(TLclibFunctions* functions);
/* What the last LclibLanguageOpen did, in English, for a log or a message: the languages asked for,
 * the libraries found beside the executable, each one refused and why, and the one opened, such as
 * "asked: zh-TW; found: lc0804; no library left of the languages asked for, nor lc0409 (English)". */
const char* LclibLanguageOpenReport(void);

#ifdef __cplusplus
}
#endif

#endif /* LCLIB_LANGUAGE_H */
