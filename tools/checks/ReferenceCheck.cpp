/*
 * Matches the strings of a language with those of the reference, reports what differs and counts
 * each state. LanguageCheckSettingsOf has to run first where limits matter: it reads them from the
 * comments of the reference file and gathers them with the locale's text settings. ReferenceCheck
 * then pairs the entries by text point, compares the marks of each pair under those settings, and
 * passes the translated pairs to the consistency check at the end.
 */
#include "tools/checks/ReferenceCheck.h"

#include <algorithm>
#include <map>
#include <set>

#include "base/TextPointKey.h"
#include "tools/checks/TextWidth.h"
#include "tools/common/Progress.h"
#include "tools/common/TextEscape.h"
#include "tools/common/Utf8Text.h"
#include "tools/sources/LanguageFolder.h"
#include "tools/sources/TextMarks.h"

namespace {

std::string Quoted(const std::u16string& text) { return TextQuoted(text); }

}  // namespace

// Each finding names its string by index into `items`, which leads back to the line. All are filed
// as warnings.
void ConsistencyReport(const std::vector<TConsistencyItem>& items, const std::string& file, TDiagnostics& diagnostics) {
  for (TConsistencyFinding& found : ConsistencyFind(items).Reported)
    diagnostics.push_back({file, items[found.Item].Line, std::move(found.Finding.What),
                           std::move(found.Finding.Expected), true, found.Finding.Check});
}

// Goes through the reference file a second time for its comments and ties each limit to a string
// by line number. So entry.Line has to be counted the same way as the line numbers that
// StringsSourceLinesVisit passes. A file that cannot be read gives no limits and no message here.
TReferenceLimits ReferenceLimitsRead(const TStringsFile& reference, TDiagnostics& diagnostics) {
  TReferenceLimits limits;
  TDiagnostics ignored;  // the reference was read already; its faults are reported there
  const auto text = FileTextRead(reference.Path, ignored);
  if (!text) return limits;
  std::map<std::size_t, std::uint32_t> identifierAt;
  for (const TStringsSourceEntry& entry : reference.Entries) identifierAt.emplace(entry.Line, entry.Data.ID);
  // The limits of the comments above the next string; a limit is at least 1, so 0 is none.
  std::size_t pendingColumns = 0;
  std::size_t pendingPixels = 0;
  StringsSourceLinesVisit(*text, [&](std::size_t lineNumber, std::string_view line) {
    // An empty line does not end a comment block: limits above it still wait for the next string.
    if (line.empty()) return;
    if (line.front() != '#') {
      const auto entry = identifierAt.find(lineNumber);
      if (entry != identifierAt.end()) {
        if (pendingColumns != 0) limits.Columns[entry->second] = pendingColumns;
        if (pendingPixels != 0) limits.Pixels[entry->second] = pendingPixels;
      }
      // Cleared after any line that is not a comment, even one that gave no entry, so that a limit
      // cannot slip down to a later string.
      pendingColumns = pendingPixels = 0;
      return;
    }
    for (const bool pixels : {false, true}) {
      const std::string_view prefix = pixels ? "# max-size:" : "# max-length:";
      if (line.substr(0, prefix.size()) != prefix) continue;
      std::string_view value = line.substr(prefix.size());
      // If nothing but spaces follows the colon, the search returns npos; the minimum then removes
      // the whole value instead of running past its end.
      value.remove_prefix(std::min(value.size(), value.find_first_not_of(' ')));
      // Of several valid limits of one kind above a string, the last holds. One that cannot be
      // parsed is reported and leaves an earlier one in place.
      if (const std::optional<std::size_t> limit = ColumnLimitParse(value))
        (pixels ? pendingPixels : pendingColumns) = *limit;
      else
        diagnostics.push_back({reference.Path, lineNumber, "\"" + std::string(line.substr(2)) + "\" gives no limit",
                               pixels ? "\"# max-size: PIXELS\", the pixels that the string below may take"
                                      : "\"# max-length: N\", N the columns that the string below may take"});
    }
  });
  return limits;
}

// Gathers everything that stays the same for all strings of one language, so that it is worked out
// once and not for each string.
TLanguageCheckSettings LanguageCheckSettingsOf(std::uint32_t localeIdentifier, std::optional<double> widthFactor,
                                               const TStringsFile& reference, TDiagnostics& diagnostics,
                                               const TUiFontKeys& uiFont) {
  TLanguageCheckSettings settings;
  settings.Text.AmbiguousWide = LocaleAmbiguousWide(localeIdentifier);
  settings.Text.AcceleratorBracketed = LocaleAmbiguousWide(localeIdentifier);
  settings.Text.Chinese = ChineseVariantOf(localeIdentifier);
  // qps-ploc, qps-ploca, qps-plocm: Windows' pseudo-locales.
  settings.Text.Pseudo = localeIdentifier == 0x0501 || localeIdentifier == 0x05FE || localeIdentifier == 0x09FF;
  if (widthFactor) settings.Text.WidthFactor = *widthFactor;
  settings.ReferenceLimits = ReferenceLimitsRead(reference, diagnostics);
  if (const std::optional<TUiFont> font = UiFontChosen(localeIdentifier, uiFont)) {
    // Set before the font is opened: if opening fails, PixelLimitCompare still needs the size to
    // turn pixels into columns, and it quotes PixelsFault as the reason.
    settings.Text.FontSize = font->Size;
    // Opened once, for every check of the language's strings.
    settings.Text.Pixels = TextPixelsOpen(*font, settings.Text.PixelsFault);
  } else {
    settings.Text.PixelsFault = "the language names no UI font (UiFont in locale.toml)";
  }
  return settings;
}

// A flag of 40 columns with a reference limit of 30 gives 30; without a flag the reference's limit
// is taken as it is. Where the reference sets none, the flag stays unchanged, unset included.
TStringCheckFlags LanguageCheckSettingsFlags(const TLanguageCheckSettings& settings, std::uint32_t identifier,
                                             TStringCheckFlags flags) {
  const auto limit = settings.ReferenceLimits.Columns.find(identifier);
  if (limit != settings.ReferenceLimits.Columns.end())
    flags.MaxLength = std::min(flags.MaxLength.value_or(limit->second), limit->second);
  const auto pixels = settings.ReferenceLimits.Pixels.find(identifier);
  if (pixels != settings.ReferenceLimits.Pixels.end())
    flags.MaxSize = std::min(flags.MaxSize.value_or(pixels->second), pixels->second);
  return flags;
}

// Works in two passes: first over the language's entries, to pair and compare them, then over the
// reference, to find what was never paired. With a reference of three strings, one of them empty,
// and a language that translates one, leaves the empty one empty and lacks the third, the counts
// are 1 translated, 1 always empty, 1 untranslated and 1 state warning.
TReferenceCounts ReferenceCheck(const TStringsFile& language, const TStringsFile& reference, TDiagnostics& diagnostics,
                                const TLanguageCheckSettings& settings) {
  // Both maps point into reference.Entries, which must not change while they are in use. emplace
  // keeps the first entry of a repeated key.
  std::map<std::u16string, const TStringsSourceEntry*> referenceByKey;
  std::map<std::uint32_t, const TStringsSourceEntry*> referenceByIdentifier;
  for (const TStringsSourceEntry& entry : reference.Entries) {
    referenceByKey.emplace(TextPointNormalize(entry.Data.TextPoint), &entry);
    referenceByIdentifier.emplace(entry.Data.ID, &entry);
  }
  TReferenceCounts counts;
  std::set<const TStringsSourceEntry*> present;
  std::vector<TConsistencyItem> translated;
  TProgress progress("checking the strings", language.Entries.size());
  for (const TStringsSourceEntry& entry : language.Entries) {
    progress.Step();
    const auto byKey = referenceByKey.find(TextPointNormalize(entry.Data.TextPoint));
    if (byKey == referenceByKey.end()) {
      // The identifier is looked up only to make the message more helpful; an entry is never
      // paired by it.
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
    // An entry with the wrong identifier is not added to `present`, so the second pass also
    // reports its reference string as untranslated.
    if (source.Data.ID != entry.Data.ID) {
      diagnostics.push_back({language.Path, entry.Line,
                             "identifier " + std::to_string(entry.Data.ID) + " differs from the reference's for " +
                                 Quoted(source.Data.TextPoint),
                             "identifier " + std::to_string(source.Data.ID) + " (" + reference.Path + ":" +
                                 std::to_string(source.Line) + ")"});
      continue;
    }
    present.insert(&source);
    // The string starts from empty flags, so the only limits in force here are the reference's.
    for (TTextFinding& finding : TextMarksCompare(source.Data.Text, entry.Data.Text, settings.Text,
                                                  LanguageCheckSettingsFlags(settings, source.Data.ID, {})))
      diagnostics.push_back({language.Path, entry.Line, std::move(finding.What), std::move(finding.Expected),
                             !finding.Error, finding.Check});
    // Tested before the language's text: a string that is empty in the reference is never counted
    // as untranslated or translated, whatever the language holds.
    if (source.Data.Text.empty()) {
      ++counts.AlwaysEmpty;
      continue;
    }
    if (entry.Data.Text.empty()) {
      ++counts.Untranslated;
      ++counts.StateWarnings;  // the warning about the empty text above
    } else {
      ++counts.Translated;
      translated.push_back({source.Data.Text, entry.Data.Text, entry.Line, source.Data.ID, source.Data.TextPoint});
    }
  }
  for (const TStringsSourceEntry& source : reference.Entries) {
    // Entries are recognized by address, which works because `present` was filled with pointers
    // into the same vector.
    if (present.count(&source) != 0) continue;
    // A lacking string that is empty in the reference counts as always empty, yet it is warned
    // about, so StateWarnings rises in both cases.
    ++(source.Data.Text.empty() ? counts.AlwaysEmpty : counts.Untranslated);
    ++counts.StateWarnings;
    diagnostics.push_back({reference.Path, source.Line,
                           "untranslated: " + language.Path + " lacks " + std::to_string(source.Data.ID) + " " +
                               Quoted(source.Data.TextPoint),
                           "", true});
  }
  if (!settings.Text.Pseudo) ConsistencyReport(translated, language.Path, diagnostics);
  return counts;
}

// Derived strings are already among the translated and fuzzy ones, so they stand apart from the
// sum, and only when there are some.
std::string ReferenceCountsText(const TReferenceCounts& counts) {
  return std::to_string(counts.Strings()) + (counts.Strings() == 1 ? " string: " : " strings: ") +
         std::to_string(counts.Translated) + " translated, " + std::to_string(counts.Fuzzy) + " fuzzy, " +
         std::to_string(counts.Stale) + " stale, " + std::to_string(counts.Untranslated) + " untranslated, " +
         std::to_string(counts.AlwaysEmpty) + " empty in every language" +
         (counts.Derived == 0 ? "" : "; " + std::to_string(counts.Derived) + " derived, not reviewed");
}

// StateWarnings stays 0 because no warning is written here; LanguageCheck therefore has nothing to
// subtract for such a language.
TReferenceCounts ReferenceCountsEmpty(const TStringsFile& reference) {
  TReferenceCounts counts;
  for (const TStringsSourceEntry& entry : reference.Entries)
    ++(entry.Data.Text.empty() ? counts.AlwaysEmpty : counts.Untranslated);
  return counts;
}
