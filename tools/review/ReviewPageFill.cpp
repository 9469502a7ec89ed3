// Where each state on the page comes from: a PO master records it per message (translated, fuzzy,
// stale with the source it was made from, untranslated); a strings.tsv knows only whether a
// translation is there. Only this file decides that.
#include "tools/review/ReviewPageFill.h"

#include <map>
#include <utility>

#include "base/TextPointKey.h"
#include "tools/common/Utf8Text.h"
#include "tools/sources/LanguageFolder.h"

namespace {

const std::u16string PartSeparator = u" - ";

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

bool TextEndsWith(const std::u16string& text, const std::u16string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Which strings of a window are on screen together. A menu (or the menu bar, which the menu
// titles form) stands alone; one tab or wizard page at a time shows, with the window's other strings.
struct TAcceleratorScope {
  bool Alone = false;
  std::u16string Part;  // the menu, tab or page; empty for the window's own strings
};

TAcceleratorScope AcceleratorScope(const TReviewString& string) {
  if (TextEndsWith(string.Area, u" menu"))
    return {true,
            TextEndsWith(string.TextPoint, PartSeparator + u"Menu title") ? u"" : TextPointNormalize(string.Area)};
  if (TextEndsWith(string.Area, u" tab") || string.Area.rfind(u"Page ", 0) == 0)
    return {false, TextPointNormalize(string.Area)};
  return {};
}

bool AcceleratorScopesMeet(const TAcceleratorScope& first, const TAcceleratorScope& second) {
  if (first.Alone || second.Alone) return first.Alone && second.Alone && first.Part == second.Part;
  return first.Part.empty() || second.Part.empty() || first.Part == second.Part;
}

// Two strings of one window on screen together with the same accelerator letter: each is marked
// and names the others.
// `warn` is false where the checks of the language report the clashes themselves.
void AcceleratorClashesMark(std::vector<TReviewString>& strings, const std::string& file,
                            const std::map<std::uint32_t, std::size_t>& lineOf, bool warn) {
  std::map<std::pair<std::u16string, char16_t>, std::vector<TReviewString*>> byLetter;
  for (TReviewString& string : strings) {
    if (string.State == TReviewState::Untranslated) continue;
    const char16_t letter = ReviewAcceleratorLetter(string.Translation);
    if (letter != 0) byLetter[{TextPointNormalize(string.Window), letter}].push_back(&string);
  }
  for (const auto& [key, sameLetter] : byLetter) {
    for (TReviewString* string : sameLetter) {
      const TAcceleratorScope scope = AcceleratorScope(*string);
      std::string others;
      for (const TReviewString* other : sameLetter)
        if (other != string && AcceleratorScopesMeet(scope, AcceleratorScope(*other)))
          others += (others.empty() ? "" : ", ") + std::to_string(other->ID) + " \"" + Utf8Of(other->TextPoint) + "\"";
      if (others.empty()) continue;
      string->AcceleratorClash = true;
      if (!warn) continue;
      const auto line = lineOf.find(string->ID);
      string->Warnings.push_back(
          {"accelerator \"" + Utf8Of(std::u16string(1, key.second)) + "\" is also the accelerator of " + others, file,
           line == lineOf.end() ? 0 : line->second});
    }
  }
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
  std::map<std::uint32_t, std::size_t> lineOf;
  for (const TStringsSourceEntry& source : reference.Entries) {
    TReviewString string;
    string.ID = source.Data.ID;
    string.TextPoint = source.Data.TextPoint;
    TextPointSplit(string.TextPoint, string.Window, string.Area);
    string.Source = source.Data.Text;
    // A string whose source is empty has no message: it stays empty in every language.
    string.State = string.Source.empty() ? TReviewState::Translated : TReviewState::Untranslated;
    if (const auto found = recordOf.find(string.ID); found != recordOf.end()) {
      const TTranslationRecord& record = *found->second;
      string.Translation = record.Translation;
      string.State = ReviewStateOf(record.State);
      if (record.State == TTranslationState::Stale) string.PreviousSource = record.TranslatedFrom;
      if (record.State == TTranslationState::Fuzzy && record.PreviousSource) string.PreviousSource = *record.PreviousSource;
      for (const TDiagnostic& warning : record.Warnings)
        string.Warnings.push_back({WarningText(warning), warning.File, warning.Line});
      lineOf[string.ID] = record.Line;
    }
    page.Strings.push_back(std::move(string));
  }
  AcceleratorClashesMark(page.Strings, std::string(), lineOf, false);
}

}  // namespace

char16_t ReviewAcceleratorLetter(const std::u16string& text) {
  const std::u16string label = text.substr(0, text.find(u'\t'));
  for (std::size_t index = 0; index + 1 < label.size(); ++index) {
    if (label[index] != u'&') continue;
    const char16_t next = label[index + 1];
    if (next == u'&') {
      ++index;
      continue;
    }
    return next >= u'a' && next <= u'z' ? static_cast<char16_t>(next - u'a' + u'A') : next;
  }
  return 0;
}

TReviewPage ReviewPageFill(const std::filesystem::path& folder) {
  TReviewPage page;
  const TLanguageFolder paths = LanguageFolderResolve(folder);
  page.Status.Code = paths.Code;
  if (paths.Reference.empty()) {
    page.Findings.push_back({folder.string(), 0, "has no reference folder 0409 beside it",
                             "a language folder in the folder of the reference"});
    page.Status.Errors = 1;
    return page;
  }
  page.ReferencePath = paths.Reference;
  const TStringsFile reference =
      StringsFileRead((std::filesystem::path(paths.Reference) / "strings.tsv").string(), page.Findings);
  // As lctool status counts them: the strings empty in every language are nobody's to translate.
  for (const TStringsSourceEntry& entry : reference.Entries) page.ReferenceStrings += entry.Data.Text.empty() ? 0 : 1;
  TLanguageCheck check = LanguageCheck(folder, reference);
  page.Status = check.Status;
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
    if (finding.Warning && finding.File == check.Strings.Path && finding.Line != 0)
      warningsByLine[finding.Line].push_back({WarningText(finding), finding.File, finding.Line});
    else
      page.Findings.push_back(std::move(finding));
  }
  std::map<std::u16string, const TStringsSourceEntry*> translationByKey;
  for (const TStringsSourceEntry& entry : check.Strings.Entries)
    translationByKey.emplace(TextPointNormalize(entry.Data.TextPoint), &entry);

  std::map<std::uint32_t, std::size_t> lineOf;
  for (const TStringsSourceEntry& source : reference.Entries) {
    TReviewString string;
    string.ID = source.Data.ID;
    string.TextPoint = source.Data.TextPoint;
    TextPointSplit(string.TextPoint, string.Window, string.Area);
    string.Source = source.Data.Text;
    const auto found = translationByKey.find(TextPointNormalize(source.Data.TextPoint));
    // An entry under another identifier is an error, listed with the findings; the string stays untranslated.
    if (found != translationByKey.end() && found->second->Data.ID == source.Data.ID) {
      const TStringsSourceEntry& translation = *found->second;
      string.Translation = translation.Data.Text;
      string.State =
          string.Translation.empty() && !string.Source.empty() ? TReviewState::Untranslated : TReviewState::Translated;
      string.Warnings = warningsByLine[translation.Line];
      lineOf[string.ID] = translation.Line;
    }
    page.Strings.push_back(std::move(string));
  }
  AcceleratorClashesMark(page.Strings, check.Strings.Path, lineOf, true);
  return page;
}
