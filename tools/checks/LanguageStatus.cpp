/*
 * Measures each language folder against the reference strings and renders the result as a text
 * table or as JSON. LanguageCheck does the work for one folder: it reads the locale file, derives
 * the check settings from it, checks the strings and tallies the findings. LanguageStatusCollect
 * reads the reference once, hands it to that check for every language folder in turn and keeps
 * only the status of each. Both renderers take the finished report and share
 * LanguageStatusPercent, so the table and the JSON give the same share.
 */
#include "tools/checks/LanguageStatus.h"

#include <algorithm>
#include <system_error>

#include "tools/checks/ReferenceCheck.h"
#include "tools/common/JsonText.h"
#include "tools/common/Utf8Text.h"
#include "tools/sources/LanguageFolder.h"
#include "tools/sources/LocaleSource.h"
#include "tools/sources/PoMaster.h"

// The locale file is read before the strings because its identifier, width factor and font keys
// decide the settings that the strings are checked with. If it cannot be read, the check goes on
// with a default locale and an empty name. Every step appends to the same Findings, so faults of
// the locale file count in the status too.
TLanguageCheck LanguageCheck(const std::filesystem::path& folder, const TStringsFile& reference) {
  const TLanguageFolder paths = LanguageFolderResolve(folder);
  TLanguageCheck check;
  check.Status.Code = paths.Code;
  TLocaleInfoData locale;
  std::optional<double> widthFactor;
  TUiFontKeys uiFont;
  if (const auto text = FileTextRead(paths.Locale, check.Findings)) {
    LocaleSourceParse(*text, paths.Locale, locale, check.Findings, nullptr, &widthFactor, &uiFont);
    check.Status.Name = Utf8Of(locale.NameOnEnglish);
  }
  check.Settings = LanguageCheckSettingsOf(locale.ID, widthFactor, reference, check.Findings, uiFont);
  TReferenceCounts counts;
  if (StringsPathIsPo(paths.Strings)) {
    check.Master = true;
    TPoMaster master;
    if (PoMasterRead(paths.Strings, master, check.Findings))
      check.States = TranslationStatesCollect(std::move(master), reference, check.Findings, check.Settings);
    counts = check.States.Counts;
    // A master that cannot be read translates nothing; its strings are all still to do.
    if (counts.Strings() == 0) counts = ReferenceCountsEmpty(reference);
  } else {
    check.Strings = StringsFileRead(paths.Strings, check.Findings);
    counts = ReferenceCheck(check.Strings, reference, check.Findings, check.Settings);
  }
  check.Status.Counts = counts;
  // The conditional picks the counter itself, so the increment lands in Warnings or in Errors. Of
  // 5 warnings with 3 StateWarnings, 2 remain after the subtraction below; its minimum keeps the
  // unsigned count from wrapping below zero.
  for (const TDiagnostic& finding : check.Findings) ++(finding.Warning ? check.Status.Warnings : check.Status.Errors);
  // The states have columns of their own; their warnings are not counted again.
  check.Status.Warnings -= std::min(check.Status.Warnings, counts.StateWarnings);
  return check;
}

TStatusReport LanguageStatusCollect(const std::filesystem::path& resources, const std::filesystem::path& reference,
                                    TDiagnostics& diagnostics) {
  TStatusReport report;
  report.Reference = reference.string();
  const TStringsFile referenceStrings = ReferenceStringsRead(reference, diagnostics);
  report.Strings = ReferenceCountsEmpty(referenceStrings);

  std::vector<std::filesystem::path> folders;
  std::error_code failure;
  // With an error code, a folder that cannot be opened gives an end iterator instead of an
  // exception: the loop is skipped and the failure is reported after it.
  for (const auto& item : std::filesystem::directory_iterator(resources, failure)) {
    std::error_code ignored;
    // When the comparison with the reference fails, equivalent returns false, so the folder stays
    // in the list.
    if (item.is_directory(ignored) && LanguageCodeIs(item.path().filename().string()) &&
        !std::filesystem::equivalent(item.path(), reference, ignored))
      folders.push_back(item.path());
  }
  if (failure) diagnostics.push_back({resources.string(), 0, "cannot be listed: " + failure.message(), "a folder"});
  // The order in which a directory is iterated is unspecified; sorting makes the report the same
  // from run to run.
  std::sort(folders.begin(), folders.end());

  for (const auto& folder : folders) report.Languages.push_back(LanguageCheck(folder, referenceStrings).Status);
  return report;
}

// Fuzzy and stale strings are part of the divisor but not of the dividend, so they lower the
// share. With 547 of 548 translated, 54700 / 548 gives 99, not 100. A reference with nothing to
// translate counts as complete, which also avoids dividing by zero.
std::size_t LanguageStatusPercent(const TLanguageStatus& status) {
  const std::size_t strings = status.Counts.ToTranslate();
  return strings == 0 ? 100 : std::min<std::size_t>(100, status.Counts.Translated * 100 / strings);
}

namespace {

// Pads to a width in bytes. The comparison comes first because the subtraction is unsigned; a text
// longer than the width is returned whole, not cut.
std::string Left(const std::string& text, std::size_t width) {
  return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

std::string Right(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

}  // namespace

std::string StatusReportText(const TStatusReport& report) {
  // The heading "Name" takes 4 columns, so the column is never narrower than that.
  std::size_t nameWidth = 4;
  for (const TLanguageStatus& status : report.Languages) nameWidth = std::max(nameWidth, status.Name.size());
  std::string text = "Reference: " + report.Reference + ", " + std::to_string(report.Strings.Strings()) + " strings, " +
                     std::to_string(report.Strings.AlwaysEmpty) + " of them empty in every language\n";
  // The widths passed to Left and Right below are the lengths of these headings, such as 10 for
  // "Translated"; change both together. "   Done" takes 7 columns, as do two spaces, three digits
  // and " %".
  text += "Language  " + Left("Name", nameWidth) +
          "  Translated  Fuzzy  Stale  Untranslated  Derived  Warnings  Errors   Done\n";
  for (const TLanguageStatus& status : report.Languages)
    text += Left(status.Code, 8) + "  " + Left(status.Name, nameWidth) + "  " +
            Right(std::to_string(status.Counts.Translated), 10) + "  " + Right(std::to_string(status.Counts.Fuzzy), 5) +
            "  " + Right(std::to_string(status.Counts.Stale), 5) + "  " +
            Right(std::to_string(status.Counts.Untranslated), 12) + "  " +
            Right(std::to_string(status.Counts.Derived), 7) + "  " + Right(std::to_string(status.Warnings), 8) + "  " +
            Right(std::to_string(status.Errors), 6) + "  " + Right(std::to_string(LanguageStatusPercent(status)), 3) +
            " %\n";
  return text;
}

std::string StatusReportJson(const TStatusReport& report) {
  std::string json = "{\n  \"reference\": " + JsonQuoteUtf8(report.Reference) +
                     ",\n  \"strings\": " + std::to_string(report.Strings.Strings()) +
                     ",\n  \"always_empty\": " + std::to_string(report.Strings.AlwaysEmpty) + ",\n  \"languages\": [";
  for (std::size_t index = 0; index < report.Languages.size(); ++index) {
    const TLanguageStatus& status = report.Languages[index];
    const TReferenceCounts& counts = status.Counts;
    // The comma goes before every object but the first, so none trails the last one.
    json += std::string(index == 0 ? "" : ",") + "\n    {\"code\": " + JsonQuoteUtf8(status.Code) +
            ", \"name\": " + JsonQuoteUtf8(status.Name) + ", \"strings\": " + std::to_string(counts.Strings()) +
            ", \"translated\": " + std::to_string(counts.Translated) + ", \"fuzzy\": " + std::to_string(counts.Fuzzy) +
            ", \"stale\": " + std::to_string(counts.Stale) +
            ", \"fuzzy_or_stale\": " + std::to_string(counts.Fuzzy + counts.Stale) +
            ", \"untranslated\": " + std::to_string(counts.Untranslated) +
            ", \"always_empty\": " + std::to_string(counts.AlwaysEmpty) +
            ", \"derived\": " + std::to_string(counts.Derived) + ", \"warnings\": " + std::to_string(status.Warnings) +
            ", \"errors\": " + std::to_string(status.Errors) +
            ", \"percent\": " + std::to_string(LanguageStatusPercent(status)) + "}";
  }
  // Without languages the bracket closes on the same line, as "[]".
  return json + (report.Languages.empty() ? "]\n}\n" : "\n  ]\n}\n");
}
