/*
 * Maps a Windows locale identifier to a Chinese script and region, then finds the characters of a
 * text that belong to the other script. The search decodes UTF-16, looks each ideograph up in a
 * table of characters found only in the other script and collects its counterparts. The report
 * turns that list into a single finding. A variant without a script ends the search at once, so
 * other languages pass through without findings.
 */
#include "tools/checks/ChineseScript.h"

#include <algorithm>
#include <vector>

#include "tools/checks/ChineseScriptTable.h"
#include "tools/common/Utf8Text.h"

namespace {

// A warning names this many characters and counts the rest.
constexpr std::size_t MismatchesNamed = 5;

// Binary search, so the table must be sorted by ascending Character. lower_bound gives the first
// row not below the wanted one, which may be the end or a later character; both yield null.
const TScriptCounterpart* CounterpartFind(const TScriptCounterpart* table, std::size_t count, char32_t character) {
  const TScriptCounterpart* end = table + count;
  const TScriptCounterpart* found = std::lower_bound(
      table, end, character, [](const TScriptCounterpart& row, char32_t wanted) { return row.Character < wanted; });
  return found != end && found->Character == character ? found : nullptr;
}

// Characters above 0xFFFF need a surrogate pair before conversion: 0x20000 less 0x10000 leaves
// 0x10000, whose upper bits give 0xD840 and whose lower ten bits give 0xDC00.
std::string CharacterText(char32_t character) {
  std::u16string text;
  if (character > 0xFFFF) {
    text += static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10));
    text += static_cast<char16_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
  } else {
    text += static_cast<char16_t>(character);
  }
  return Utf8Of(text);
}

// "\"發\"", or "\"發\" or \"髮\"" for a character of several meanings.
std::string FormsText(const std::u16string& forms) {
  std::string text;
  for (std::size_t index = 0; index < forms.size(); ++index) {
    char32_t form = forms[index];
    // Joins a surrogate pair into one character; the increment inside consumes the second half, so
    // the loop does not quote it separately.
    if (form >= 0xD800 && form <= 0xDBFF && index + 1 < forms.size())
      form = 0x10000 + ((form - 0xD800) << 10) + (forms[++index] - 0xDC00);
    text += (text.empty() ? "\"" : " or \"") + CharacterText(form) + "\"";
  }
  return text;
}

}  // namespace

TChineseVariant ChineseVariantOf(std::uint32_t localeIdentifier) {
  switch (localeIdentifier) {
    case 0x0404:
      return {TChineseScript::Traditional, TChineseRegion::Taiwan};
    case 0x0C04:
    case 0x1404:
      return {TChineseScript::Traditional, TChineseRegion::HongKong};
    case 0x0804:
    case 0x1004:
      return {TChineseScript::Simplified, TChineseRegion::Mainland};
    case 0x7C04:
      return {TChineseScript::Traditional, TChineseRegion::None};
    case 0x0004:
      return {TChineseScript::Simplified, TChineseRegion::None};
    default:
      return {};
  }
}

std::vector<TScriptMismatch> ScriptMismatchesFind(const std::u16string& text, TChineseVariant variant) {
  std::vector<TScriptMismatch> found;
  // Needed before the table is chosen: the choice below treats whatever is not Traditional as
  // Simplified, and would report Traditional characters in a language that has no Chinese script.
  if (variant.Script == TChineseScript::None) return found;
  const bool traditional = variant.Script == TChineseScript::Traditional;
  // The table is that of the opposite script: a Traditional text is searched for characters that
  // only Simplified uses.
  const TScriptCounterpart* table = traditional ? SimplifiedOnlyCharacters : TraditionalOnlyCharacters;
  const std::size_t count = traditional ? SimplifiedOnlyCharacterCount : TraditionalOnlyCharacterCount;
  for (std::size_t index = 0; index < text.size(); ++index) {
    char32_t character = text[index];
    if (character >= 0xD800 && character <= 0xDBFF && index + 1 < text.size() && text[index + 1] >= 0xDC00 &&
        text[index + 1] <= 0xDFFF)
      character = 0x10000 + ((character - 0xD800) << 10) + (text[++index] - 0xDC00);
    // Every character of either table is an ideograph, none below the CJK blocks.
    if (character < 0x3400) continue;
    const TScriptCounterpart* row = CounterpartFind(table, count, character);
    if (row == nullptr) continue;
    // Keeps the first appearance only, so the list stays in text order and a repeated character is
    // reported once.
    if (std::any_of(found.begin(), found.end(),
                    [&](const TScriptMismatch& seen) { return seen.Character == character; }))
      continue;
    // Hong Kong's forms apply only where the row has them; otherwise the row's general forms serve
    // that region too.
    const bool hongKong = variant.Region == TChineseRegion::HongKong && row->HongKongForms != nullptr;
    found.push_back({character, hongKong ? row->HongKongForms : row->Forms});
  }
  return found;
}

void ScriptMismatchesReport(const std::u16string& text, TChineseVariant variant,
                            const std::function<void(std::string, std::string)>& finding) {
  const std::vector<TScriptMismatch> mismatches = ScriptMismatchesFind(text, variant);
  if (mismatches.empty()) return;
  const bool traditional = variant.Script == TChineseScript::Traditional;
  const std::string other = traditional ? "Simplified" : "Traditional";
  const std::string own = traditional ? "Traditional" : "Simplified";
  std::string what = other + (mismatches.size() == 1 ? " character " : " characters ");
  std::string expected = "in " + own + " script ";
  // Both texts grow in step, up to five characters. One mismatch gives just its forms, while
  // several add for which character each form stands. With seven mismatches, five are named and
  // the line after the loop adds "and 2 more".
  for (std::size_t index = 0; index < mismatches.size() && index < MismatchesNamed; ++index) {
    const std::string character = "\"" + CharacterText(mismatches[index].Character) + "\"";
    what += (index == 0 ? "" : ", ") + character;
    expected += (index == 0 ? "" : ", ") + FormsText(mismatches[index].Forms) +
                (mismatches.size() == 1 ? "" : " for " + character);
  }
  if (mismatches.size() > MismatchesNamed)
    what += " and " + std::to_string(mismatches.size() - MismatchesNamed) + " more";
  // Called once for the whole text, however many characters mismatch.
  finding(what + " in a " + own + " text", expected + ", or the flag ignore-chinese-script");
}
