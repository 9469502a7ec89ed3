// Which Chinese script and region a language writes, and the characters and terms of a text that
// belong to another.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

enum class TChineseScript { None, Traditional, Simplified };

// The regions whose user-interface vocabulary differs; None where no list applies.
enum class TChineseRegion { None, Taiwan, HongKong, Mainland };

struct TChineseVariant {
  TChineseScript Script = TChineseScript::None;
  TChineseRegion Region = TChineseRegion::None;
};

// By the Windows locale identifier: Taiwan (0x0404) and Hong Kong (0x0C04) write Traditional,
// Macao (0x1404) as Hong Kong does, the Mainland (0x0804) and Singapore (0x1004) Simplified with
// the Mainland's terms; zh-Hant (0x7C04) and zh-Hans (0x0004) the script alone. Any other
// language has no Chinese script.
TChineseVariant ChineseVariantOf(std::uint32_t localeIdentifier);

// The characters of `text` that only the other script uses, each once, in the order they first
// appear, with their forms in the language's script ("设" with "設" in a Traditional text).
struct TScriptMismatch {
  char32_t Character;
  std::u16string Forms;  // one character, or several where the meaning decides between them
};
std::vector<TScriptMismatch> ScriptMismatchesFind(const std::u16string& text, TChineseVariant variant);

// The warning for those mismatches: `finding(what, expected)`; nothing when there are none.
void ScriptMismatchesReport(const std::u16string& text, TChineseVariant variant,
                            const std::function<void(std::string, std::string)>& finding);
