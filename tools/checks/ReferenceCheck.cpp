#include "tools/checks/ReferenceCheck.h"

#include <algorithm>
#include <map>
#include <set>

#include "base/TextPointKey.h"
#include "tools/common/TextEscape.h"
#include "tools/common/Utf8Text.h"
#include "tools/sources/TextMarks.h"

namespace {

std::string Quoted(const std::u16string& text) { return TextQuoted(text); }

std::string PlaceholdersList(std::vector<std::u16string> placeholders) {
  if (placeholders.empty()) return "none";
  std::sort(placeholders.begin(), placeholders.end());
  std::string list;
  for (const std::u16string& placeholder : placeholders) list += (list.empty() ? "" : " ") + Utf8Of(placeholder);
  return list;
}

std::string ShortcutDescribe(const std::optional<std::u16string>& shortcut) {
  return shortcut ? "shortcut " + Quoted(u"\t" + *shortcut) : std::string("no shortcut");
}

}  // namespace

std::string TextQuoted(const std::u16string& text) { return "\"" + TextEscape(Utf8Of(text)) + "\""; }

std::vector<TTextFinding> TextMarksCompare(const std::u16string& source, const std::u16string& text) {
  std::vector<TTextFinding> findings;
  const auto finding = [&findings](std::string what, std::string expected) {
    findings.push_back({std::move(what), std::move(expected)});
  };
  if (text.empty()) {
    if (!source.empty()) finding("an empty text where the source has one", "the translation of " + Quoted(source));
    return findings;
  }
  std::vector<std::u16string> sourcePlaceholders = TextPlaceholders(source);
  std::vector<std::u16string> textPlaceholders = TextPlaceholders(text);
  std::sort(sourcePlaceholders.begin(), sourcePlaceholders.end());
  std::sort(textPlaceholders.begin(), textPlaceholders.end());
  if (sourcePlaceholders != textPlaceholders)
    finding("placeholders " + PlaceholdersList(textPlaceholders) + " where the source has " +
                PlaceholdersList(sourcePlaceholders),
            "the placeholders of " + Quoted(source) + ", each as often");
  const int sourceAccelerators = TextAcceleratorCount(source);
  const int accelerators = TextAcceleratorCount(text);
  if (accelerators > sourceAccelerators)
    finding(
        (accelerators == 1 ? std::string("an accelerator mark") : std::to_string(accelerators) + " accelerator marks") +
            " \"&\" where the source has " + std::to_string(sourceAccelerators),
        sourceAccelerators == 0 ? std::string("none (\"&&\" writes an ampersand)") : std::string("at most one"));
  // The control could no longer be reached from the keyboard.
  if (accelerators == 0 && sourceAccelerators > 0)
    finding("no accelerator mark \"&\" where the source has one", "one accelerator, such as \"(&S)\"");
  const auto sourceShortcut = TextShortcut(source);
  const auto shortcut = TextShortcut(text);
  if (sourceShortcut != shortcut)
    finding(ShortcutDescribe(shortcut) + " where the source has " + ShortcutDescribe(sourceShortcut),
            "the shortcut of " + Quoted(source) + " unchanged");
  if (TextSpaceLeads(text) && !TextSpaceLeads(source)) finding("a leading space that the source lacks", "");
  if (TextSpaceTrails(text) && !TextSpaceTrails(source)) finding("a trailing space that the source lacks", "");
  return findings;
}

TReferenceCounts ReferenceCheck(const TStringsFile& language, const TStringsFile& reference,
                                TDiagnostics& diagnostics) {
  std::map<std::u16string, const TStringsSourceEntry*> referenceByKey;
  std::map<std::uint32_t, const TStringsSourceEntry*> referenceByIdentifier;
  for (const TStringsSourceEntry& entry : reference.Entries) {
    referenceByKey.emplace(TextPointNormalize(entry.Data.TextPoint), &entry);
    referenceByIdentifier.emplace(entry.Data.ID, &entry);
  }
  TReferenceCounts counts;
  std::set<const TStringsSourceEntry*> present;
  for (const TStringsSourceEntry& entry : language.Entries) {
    const auto byKey = referenceByKey.find(TextPointNormalize(entry.Data.TextPoint));
    if (byKey == referenceByKey.end()) {
      const auto byIdentifier = referenceByIdentifier.find(entry.Data.ID);
      std::string expected = "a text point of " + reference.Path;
      if (byIdentifier != referenceByIdentifier.end())
        expected += ", where identifier " + std::to_string(entry.Data.ID) + " is " +
                    Quoted(byIdentifier->second->Data.TextPoint);
      diagnostics.push_back(
          {language.Path, entry.Line,
           "text point " + Quoted(entry.Data.TextPoint) + " is not in the reference, so the host never asks for it",
           expected});
      continue;
    }
    const TStringsSourceEntry& source = *byKey->second;
    if (source.Data.ID != entry.Data.ID) {
      diagnostics.push_back({language.Path, entry.Line,
                             "identifier " + std::to_string(entry.Data.ID) + " differs from the reference's for " +
                                 Quoted(source.Data.TextPoint),
                             "identifier " + std::to_string(source.Data.ID) + " (" + reference.Path + ":" +
                                 std::to_string(source.Line) + ")"});
      continue;
    }
    present.insert(&source);
    for (TTextFinding& finding : TextMarksCompare(source.Data.Text, entry.Data.Text))
      diagnostics.push_back({language.Path, entry.Line, std::move(finding.What), std::move(finding.Expected), true});
    if (source.Data.Text.empty()) continue;
    if (entry.Data.Text.empty()) {
      ++counts.Untranslated;
      ++counts.StateWarnings;  // the warning about the empty text above
    } else {
      ++counts.Translated;
    }
  }
  for (const TStringsSourceEntry& source : reference.Entries) {
    if (present.count(&source) != 0) continue;
    if (!source.Data.Text.empty()) ++counts.Untranslated;
    ++counts.StateWarnings;
    diagnostics.push_back({reference.Path, source.Line,
                           "untranslated: " + language.Path + " lacks " + std::to_string(source.Data.ID) + " " +
                               Quoted(source.Data.TextPoint),
                           "", true});
  }
  return counts;
}
