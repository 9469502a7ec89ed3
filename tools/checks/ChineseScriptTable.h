// The characters that only one of the two Chinese scripts uses (generated from OpenCC's data).
#pragma once

#include <cstddef>

struct TScriptCounterpart {
  char32_t Character;
  const char16_t* Forms;          // the character in the other script; several where its meaning decides
  const char16_t* HongKongForms;  // Hong Kong's, where they differ from Forms; else null
};

// Simplified characters that no Traditional text uses, with their Traditional forms as Taiwan
// writes them; sorted by character.
extern const TScriptCounterpart SimplifiedOnlyCharacters[];
extern const std::size_t SimplifiedOnlyCharacterCount;

// Traditional characters that no Simplified text uses, with their Simplified forms; sorted.
extern const TScriptCounterpart TraditionalOnlyCharacters[];
extern const std::size_t TraditionalOnlyCharacterCount;
