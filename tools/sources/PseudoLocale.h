// The pseudo-locale qps-ploc (0x0501): the source texts made visibly foreign and longer, so that a
// host developer sees truncated and hard-coded texts before any translation exists.
#pragma once

#include <string>

#include "locale_info/LocaleInfoClassHeaders.h"

inline constexpr std::uint32_t PseudoLocaleID = 0x0501;

// The source text with its letters accented, padded by about a third and bracketed: "Save &As...\tF12"
// becomes "[Šàṽé &Àš... ···]\tF12". Placeholders, accelerators, "&&" and the shortcut after the first
// tab stay as they are; an empty text stays empty.
std::u16string PseudoText(const std::u16string& source);

// The description of the pseudo-locale's library.
TLocaleInfoData PseudoLocaleInfo();
