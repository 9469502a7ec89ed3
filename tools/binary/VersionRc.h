// The Windows version information of a locale library, as resource statements.
#pragma once

#include <string>

#include "locale_info/LocaleInfoDataFormat.h"
#include "program_info/ProgramInfoClass.h"

// A VERSIONINFO block for the library "lc" + four hex digits of the locale identifier + ".dll":
// file and product version from the program version, company, product and description from the
// program's names and the language's English name, the comment "Locale, code N" with the
// identifier in decimal, and the translation (the locale identifier, code page 1200). UTF-8, with
// a code page statement when a text is not ASCII.
std::string VersionRcWrite(const TProgramInfoData& program, const TLocaleInfoData& locale);
