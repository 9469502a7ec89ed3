/*
 * Reads a language's program, locale and string sources into one TSources, while each step appends
 * what it finds wrong to a shared diagnostics list. SourcePathsComplete first turns a folder, or
 * files named one by one, into a full set of paths, and SourcesRead works from those. The locale
 * has to be read before the strings, because its identifier, width factor and font keys set up the
 * comparison with the reference. Strings come by one of two routes, a TSV table or a PO master,
 * and both end in the same list. SourcesFail judges the totals taken at the end of the read.
 */
#include "tools/checks/SourcesCheck.h"

#include <filesystem>

#include "tools/checks/TranslationStates.h"
#include "tools/common/OutputFiles.h"
#include "tools/sources/LanguageFolder.h"
#include "tools/sources/LocaleSource.h"
#include "tools/sources/ProgramSource.h"
#include "tools/sources/StringsSource.h"

namespace {

const char* const StringsFormatSummary =
    "strings.tsv: UTF-8 (a byte order mark and CR LF line ends are accepted), one string a line: identifier "
    "(1 to 4294967295), tab, text point (ASCII letters, digits, spaces, \"!\", \"-\", \".\"; unique in any "
    "letter case), tab, text. In a text, \\t writes a tab, \\n a line break, \\r a carriage return, \\\\ a "
    "backslash. Lines that begin with # and empty lines are skipped. \"&\" marks the accelerator, \"&&\" an "
    "ampersand; %1 to %9, %s and %d are placeholders; the shortcut follows a \\t. TranslatedBy in locale.toml is "
    "set to 2 by the library when it starts.";

void StringsFromTsvRead(const TSourcePaths& paths, const std::optional<double>& widthFactor, const TUiFontKeys& uiFont,
                        TSources& sources, TDiagnostics& diagnostics);
void StringsFromPoRead(const TSourcePaths& paths, const std::optional<double>& widthFactor, const TUiFontKeys& uiFont,
                       TSources& sources, TDiagnostics& diagnostics);

}  // namespace

// A source that cannot be read or parsed does not stop the others, so one run can report faults in
// several files. A result is returned even then, and Errors tells the caller of the faults.
TSources SourcesRead(const TSourcePaths& paths, TDiagnostics& diagnostics) {
  TSources sources;
  if (const auto text = FileTextRead(paths.Program, diagnostics)) {
    if (ProgramSourceParse(*text, paths.Program, sources.Program, diagnostics) &&
        !VersionPartsFit(sources.Program.ProgramVersion))
      diagnostics.push_back({paths.Program, 0,
                             "a version part is above 65535, which the Windows version information cannot hold",
                             "version parts from 0 to 65535"});
  }
  // LocaleSourceParse fills both, and the string readers below receive them. When the locale file
  // cannot be read, they go on with an empty factor.
  std::optional<double> widthFactor;
  TUiFontKeys uiFont;
  if (const auto text = FileTextRead(paths.Locale, diagnostics)) {
    std::string tag;
    if (LocaleSourceParse(*text, paths.Locale, sources.Locale, diagnostics, &tag, &widthFactor, &uiFont))
      LocaleSourceFolderCheck(sources.Locale, tag, paths.Code, paths.Locale, diagnostics);
  }
  if (StringsPathIsPo(paths.Strings)) {
    StringsFromPoRead(paths, widthFactor, uiFont, sources, diagnostics);
  } else {
    StringsFromTsvRead(paths, widthFactor, uiFont, sources, diagnostics);
  }
  // Counts the whole list, including anything the caller had put into it before the call. This
  // must stay after the string readers, or their faults would be missing from the totals.
  for (const TDiagnostic& diagnostic : diagnostics) ++(diagnostic.Warning ? sources.Warnings : sources.Errors);
  return sources;
}

namespace {

void StringsFromTsvRead(const TSourcePaths& paths, const std::optional<double>& widthFactor, const TUiFontKeys& uiFont,
                        TSources& sources, TDiagnostics& diagnostics) {
  const TStringsFile strings = StringsFileRead(paths.Strings, diagnostics);
  // Copied and not moved, because ReferenceCheck below still reads the same entries.
  for (const TStringsSourceEntry& entry : strings.Entries) sources.Strings.push_back(entry.Data);
  if (!paths.Reference.empty()) {
    const TStringsFile reference = ReferenceStringsRead(paths.Reference, diagnostics);
    const TLanguageCheckSettings settings =
        LanguageCheckSettingsOf(sources.Locale.ID, widthFactor, reference, diagnostics, uiFont);
    sources.Counts = ReferenceCheck(strings, reference, diagnostics, settings);
    sources.Counted = true;
  }
}

void StringsFromPoRead(const TSourcePaths& paths, const std::optional<double>& widthFactor, const TUiFontKeys& uiFont,
                       TSources& sources, TDiagnostics& diagnostics) {
  // Returns before the master is opened: without reference entries there is nothing to attach a
  // translation to, so Strings stays empty and Counted false.
  if (paths.Reference.empty()) {
    diagnostics.push_back({paths.Strings, 0, "a PO master without the reference",
                           "the reference's folder (--reference), whose strings.tsv gives identifiers and order"});
    return;
  }
  const TStringsFile reference = ReferenceStringsRead(paths.Reference, diagnostics);
  TPoMaster master;
  // A master that cannot be read translates nothing: every string still counts, untranslated.
  sources.Counts = ReferenceCountsEmpty(reference);
  sources.Counted = true;
  if (!PoMasterRead(paths.Strings, master, diagnostics)) return;
  const TLanguageCheckSettings settings =
      LanguageCheckSettingsOf(sources.Locale.ID, widthFactor, reference, diagnostics, uiFont);
  TTranslationStates states = TranslationStatesCollect(std::move(master), reference, diagnostics, settings);
  sources.Counts = states.Counts;
  sources.Counted = true;
  // Walks the records in step with the reference entries. Empty source texts have no record, so
  // the iterator moves only for the others: for the entries A, empty, B the records are A and B,
  // and B takes the second. Records in another number or order would put translations under the
  // wrong identifiers.
  auto record = states.Records.begin();
  for (const TStringsSourceEntry& entry : reference.Entries) {
    if (entry.Data.Text.empty()) {
      sources.Strings.push_back({entry.Data.ID, entry.Data.TextPoint, u""});
      continue;
    }
    TTranslationRecord& state = *record++;
    // Strings in other states are left out, though the iterator has already passed their records.
    // The translation can be moved out because each record is visited once.
    if (state.State == TTranslationState::Translated || (paths.UseFuzzy && state.State == TTranslationState::Fuzzy))
      sources.Strings.push_back({entry.Data.ID, entry.Data.TextPoint, std::move(state.Translation)});
  }
}

}  // namespace

// A folder excludes even a single named file. The paths found are written back into `paths`, so a
// second call on the same object would be refused by the first test. A code or reference that the
// caller named wins over the folder's.
bool SourcePathsComplete(TSourcePaths& paths, std::ostream& err) {
  if (!paths.Folder.empty()) {
    if (!paths.Program.empty() || !paths.Locale.empty() || !paths.Strings.empty()) {
      err << "a language folder or --program, --locale and --strings, not both\n";
      return false;
    }
    const TLanguageFolder folder = LanguageFolderResolve(paths.Folder);
    paths.Program = folder.Program;
    paths.Locale = folder.Locale;
    paths.Strings = folder.Strings;
    if (paths.Code.empty()) paths.Code = folder.Code;
    if (paths.Reference.empty()) paths.Reference = folder.Reference;
    return true;
  }
  if (paths.Program.empty() || paths.Locale.empty() || paths.Strings.empty()) {
    err << "expected a language folder, such as resources/0404, or all of --program, --locale and --strings\n";
    return false;
  }
  return true;
}

void DiagnosticsSummaryPrint(const TDiagnostics& diagnostics, std::size_t warningsShown, std::ostream& err) {
  std::size_t warnings = 0;
  // An error ends the test early and leaves the counter alone, while each warning raises it,
  // printed or not. With a limit of 20 and 23 warnings, the first 20 are printed, the counter ends
  // at 23 and the last line speaks of 3 more.
  for (const TDiagnostic& diagnostic : diagnostics)
    if (!diagnostic.Warning || warnings++ < warningsShown) err << DiagnosticText(diagnostic) << "\n";
  if (warnings > warningsShown) {
    const std::size_t left = warnings - warningsShown;
    err << "and " << left << (left == 1 ? " more warning" : " more warnings") << "; lctool check prints them all\n";
  }
}

bool SourcesFail(const TSourcePaths& paths, const TSources& sources) {
  return sources.Errors != 0 || (paths.Strict && sources.Warnings != 0);
}

// CLI11 writes the parsed values straight into `paths`, so that object must live until `command`
// has been parsed. Combinations of options, such as a folder with --program, are left to
// SourcePathsComplete.
void SourceOptionsAdd(CLI::App& command, TSourcePaths& paths) {
  command
      .add_option(
          "folder", paths.Folder,
          "a language folder such as resources/0404: its locale.toml and strings.po (or strings.tsv), the program.toml "
          "beside it, and the reference 0409 beside it when that exists")
      ->check(CLI::ExistingDirectory);
  command.add_option("--program", paths.Program, "program identity (program.toml)")->check(CLI::ExistingFile);
  command.add_option("--locale", paths.Locale, "locale description (<code>/locale.toml)")->check(CLI::ExistingFile);
  command
      .add_option("--strings", paths.Strings,
                  "translated strings (<code>/strings.tsv, or the PO master <code>/strings.po)")
      ->check(CLI::ExistingFile);
  command
      .add_option("--reference", paths.Reference,
                  "check the strings against this language folder's, the host program's source texts")
      ->check(CLI::ExistingDirectory);
  command.add_flag("--strict", paths.Strict, "fail on warnings as on errors");
  command
      .add_option("--code", paths.Code,
                  "the library's four hex digits (lc<code>); the locale identifier must equal them")
      ->check(CLI::Validator(
          [](const std::string& code) {
            // CLI11 takes an empty string from a validator as success and any other as the error
            // message. Both letter cases pass, so 0c04 is accepted like 0C04.
            const bool sound =
                code.size() == 4 && code.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
            return sound ? std::string() : std::string("expected four hexadecimal digits");
          },
          "XXXX"));
  command.footer(StringsFormatSummary);
}
