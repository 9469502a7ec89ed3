// Where each state on the page comes from: a PO master records it per message (translated, fuzzy,
// stale with the source it was made from, untranslated); a strings.tsv knows only whether a
// translation is there. Only this file decides that.
#include "tools/review/ReviewPageFill.h"

#include <map>
#include <utility>

#include "base/TextPointKey.h"
#include "tools/common/Utf8Text.h"
#include "tools/sources/LanguageFolder.h"
#include "tools/sources/TextMarks.h"

namespace {

const std::u16string PartSeparator = u" - ";

// A string's limits, and its translation's pixels where it has a limit in pixels and the language a font.
void ReviewLimitsSet(TReviewString& string, const TLanguageCheckSettings& settings, const TStringCheckFlags& flags) {
  string.MaxLength = flags.MaxLength;
  string.MaxSize = flags.MaxSize;
  if (flags.MaxSize && settings.Text.Pixels && !string.Translation.empty())
    string.Pixels = settings.Text.Pixels->Width(string.Translation);
}

void TextPointSplit(const std::u16string& textPoint, std::u16string& window, std::u16string& area) {
  const std::size_t first = textPoint.find(PartSeparator);
  const std::size_t last = textPoint.rfind(PartSeparator);
  window = textPoint.substr(0, first);
  area = first == last ? std::u16string()
                       : textPoint.substr(first + PartSeparator.size(), last - first - PartSeparator.size());
}

std::string WarningText(const TDiagnostic& diagnostic) {
  return diagnostic.Expected.empty() ? diagnostic.What : diagnostic.What + "; expected " + diagnostic.Expected;
}

TReviewWarning ReviewWarningOf(const TDiagnostic& diagnostic) {
  return {WarningText(diagnostic), diagnostic.File, diagnostic.Line, diagnostic.Check, !diagnostic.Warning};
}

// Two strings of a strings.tsv on screen together with the same accelerator letter, by the rule
// that check applies to a PO master: each is marked and names a few of the others.
void AcceleratorClashesMark(std::vector<TReviewString>& strings, const std::string& file,
                            const std::map<std::uint32_t, std::size_t>& lineOf) {
  constexpr std::size_t NamedMost = 3;
  std::vector<TReviewString*> lettered;
  std::vector<TAcceleratorItem> items;
  for (TReviewString& string : strings) {
    if (string.State == TReviewState::Untranslated) continue;
    if (const auto letter = TextAcceleratorLetter(string.Translation)) {
      lettered.push_back(&string);
      items.push_back({&string.TextPoint, *letter});
    }
  }
  for (const TAcceleratorClash& clash : AcceleratorClashesGroup(items, NamedMost)) {
    TReviewString* string = lettered[clash.Item];
    std::string others;
    for (const std::size_t other : clash.Named)
      others += (others.empty() ? "" : ", ") + std::to_string(lettered[other]->ID) + " \"" +
                Utf8Of(lettered[other]->TextPoint) + "\"";
    if (clash.Count > NamedMost) others += " and " + std::to_string(clash.Count - NamedMost) + " more";
    string->AcceleratorClash = true;
    const auto line = lineOf.find(string->ID);
    string->Warnings.push_back({"accelerator \"" + Utf8Of(std::u16string(1, items[clash.Item].Letter)) +
                                    "\" is also the accelerator of " + others,
                                file, line == lineOf.end() ? 0 : line->second, "accelerator-clash"});
  }
}

// A reference string as the page shows it, before its translation.
TReviewString ReviewStringOf(const TStringsSourceEntry& source) {
  TReviewString string;
  string.ID = source.Data.ID;
  string.TextPoint = source.Data.TextPoint;
  TextPointSplit(string.TextPoint, string.Window, string.Area);
  string.Source = source.Data.Text;
  return string;
}

TReviewState ReviewStateOf(TTranslationState state) {
  switch (state) {
    case TTranslationState::Translated:
      return TReviewState::Translated;
    case TTranslationState::Fuzzy:
      return TReviewState::Fuzzy;
    case TTranslationState::Stale:
      return TReviewState::Stale;
    case TTranslationState::Untranslated:
      break;
  }
  return TReviewState::Untranslated;
}

// The strings of a PO master, each with the state and the warnings that its checks recorded.
void MasterStringsFill(TReviewPage& page, const TStringsFile& reference, const TLanguageCheck& check) {
  std::map<std::uint32_t, const TTranslationRecord*> recordOf;
  for (const TTranslationRecord& record : check.States.Records) recordOf.emplace(record.ID, &record);
  for (const TStringsSourceEntry& source : reference.Entries) {
    TReviewString string = ReviewStringOf(source);
    // A string whose source is empty has no message: it stays empty in every language.
    string.State = string.Source.empty() ? TReviewState::Translated : TReviewState::Untranslated;
    if (const auto found = recordOf.find(string.ID); found != recordOf.end()) {
      const TTranslationRecord& record = *found->second;
      string.Translation = record.Translation;
      string.State = ReviewStateOf(record.State);
      // A converted translation waits for its reviewer; a fuzzy one is fuzzy first.
      if (!record.Flags.DerivedFrom.empty() && record.State == TTranslationState::Translated)
        string.State = TReviewState::Derived;
      if (record.State == TTranslationState::Stale) string.PreviousSource = record.TranslatedFrom;
      if (record.State == TTranslationState::Fuzzy && record.PreviousSource)
        string.PreviousSource = *record.PreviousSource;
      for (const TDiagnostic& warning : record.Warnings) string.Warnings.push_back(ReviewWarningOf(warning));
      string.AcceleratorClash = record.AcceleratorClash;
      ReviewLimitsSet(string, check.Settings, LanguageCheckSettingsFlags(check.Settings, record.ID, record.Flags));
    }
    page.Strings.push_back(std::move(string));
  }
}

}  // namespace

TReviewPage ReviewPageFill(const std::filesystem::path& folder, const std::filesystem::path& referenceFolder) {
  TReviewPage page;
  TLanguageFolder paths = LanguageFolderResolve(folder);
  if (!referenceFolder.empty()) paths.Reference = referenceFolder.string();
  page.Status.Code = paths.Code;
  if (paths.Reference.empty()) {
    page.Findings.push_back({folder.string(), 0, "has no reference folder 0409 beside it",
                             "a language folder in the folder of the reference"});
    page.Status.Errors = 1;
    return page;
  }
  page.ReferencePath = paths.Reference;
  const TStringsFile reference = ReferenceStringsRead(paths.Reference, page.Findings);
  TLanguageCheck check = LanguageCheck(folder, reference);
  page.Status = check.Status;
  page.Settings = check.Settings.Text;
  if (check.Master) {
    // The strings' own warnings stand beside them; the rest, errors first of all, at the top.
    for (TDiagnostic& finding : check.Findings)
      if (!finding.Warning || finding.File != paths.Strings) page.Findings.push_back(std::move(finding));
    MasterStringsFill(page, reference, check);
    return page;
  }

  std::map<std::size_t, std::vector<TReviewWarning>> warningsByLine;
  for (TDiagnostic& finding : check.Findings) {
    // A warning at the reference's line is an untranslated string, which its state shows.
    if (finding.Warning && finding.File == reference.Path) continue;
    // A string's warnings and the errors of its checks (a limit passed) stand beside it.
    if (finding.File == check.Strings.Path && finding.Line != 0 && (finding.Warning || !finding.Check.empty()))
      warningsByLine[finding.Line].push_back(ReviewWarningOf(finding));
    else
      page.Findings.push_back(std::move(finding));
  }
  std::map<std::u16string, const TStringsSourceEntry*> translationByKey;
  for (const TStringsSourceEntry& entry : check.Strings.Entries)
    translationByKey.emplace(TextPointNormalize(entry.Data.TextPoint), &entry);

  std::map<std::uint32_t, std::size_t> lineOf;
  for (const TStringsSourceEntry& source : reference.Entries) {
    TReviewString string = ReviewStringOf(source);
    const auto found = translationByKey.find(TextPointNormalize(source.Data.TextPoint));
    // An entry under another identifier is an error, listed with the findings; the string stays untranslated.
    if (found != translationByKey.end() && found->second->Data.ID == source.Data.ID) {
      const TStringsSourceEntry& translation = *found->second;
      string.Translation = translation.Data.Text;
      string.State =
          string.Translation.empty() && !string.Source.empty() ? TReviewState::Untranslated : TReviewState::Translated;
      string.Warnings = warningsByLine[translation.Line];
      ReviewLimitsSet(string, check.Settings, LanguageCheckSettingsFlags(check.Settings, string.ID, {}));
      lineOf[string.ID] = translation.Line;
    }
    page.Strings.push_back(std::move(string));
  }
  AcceleratorClashesMark(page.Strings, check.Strings.Path, lineOf);
  return page;
}
