#include "tools/LctoolCommands.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include <CLI/CLI.hpp>

#include "locale_info/LocaleInfoDataFormat.h"
#include "program_info/ProgramInfoDataFormat.h"
#include "stream/FileStream.h"
#include "string_store/LocaleStringDataFormat.h"
#include "string_store/LocaleStringIndexFormat.h"
#include "tools/ExchangeCommands.h"
#include "tools/LanguageFolder.h"
#include "tools/LanguageStatus.h"
#include "tools/LocaleLibraryQuery.h"
#include "tools/LocaleSource.h"
#include "tools/OutputFiles.h"
#include "tools/ProgramSource.h"
#include "tools/PseudoLocale.h"
#include "tools/QueryReport.h"
#include "tools/ReferenceCheck.h"
#include "tools/ResourceDump.h"
#include "tools/StringsSource.h"
#include "tools/Utf8Text.h"
#include "tools/VersionRc.h"

namespace {

struct TSourcePaths {
  std::string Program;
  std::string Locale;
  std::string Strings;
  std::string Code;       // the library's four hex digits, when the caller names them
  std::string Folder;     // a language folder, instead of the three files
  std::string Reference;  // the reference language's folder; empty for none
  bool Strict = false;    // warnings fail as errors do
};

struct TSources {
  TProgramInfoData Program;
  TLocaleInfoData Locale;
  std::vector<TLocaleStringData> Strings;
  std::size_t Errors = 0;
  std::size_t Warnings = 0;
  TReferenceCounts Counts;
};

// Reads and verifies all three sources; every fault of every file lands in `diagnostics`.
TSources SourcesRead(const TSourcePaths& paths, TDiagnostics& diagnostics) {
  TSources sources;
  if (const auto text = FileTextRead(paths.Program, diagnostics)) {
    if (ProgramSourceParse(*text, paths.Program, sources.Program, diagnostics) &&
        !VersionPartsFit(sources.Program.ProgramVersion))
      diagnostics.push_back({paths.Program, 0,
                             "a version part is above 65535, which the Windows version information cannot hold",
                             "version parts from 0 to 65535"});
  }
  if (const auto text = FileTextRead(paths.Locale, diagnostics)) {
    // A folder whose description names another locale would build a mislabelled library.
    if (LocaleSourceParse(*text, paths.Locale, sources.Locale, diagnostics) && !paths.Code.empty() &&
        sources.Locale.ID != std::stoul(paths.Code, nullptr, 16))
      diagnostics.push_back({paths.Locale, 0, "the locale identifier differs from the library's code " + paths.Code,
                             "ID = 0x" + paths.Code});
  }
  const TStringsFile strings = StringsFileRead(paths.Strings, diagnostics);
  for (const TStringsSourceEntry& entry : strings.Entries) sources.Strings.push_back(entry.Data);
  if (!paths.Reference.empty()) {
    const TStringsFile reference =
        StringsFileRead((std::filesystem::path(paths.Reference) / "strings.tsv").string(), diagnostics);
    sources.Counts = ReferenceCheck(strings, reference, diagnostics);
  }
  for (const TDiagnostic& diagnostic : diagnostics) ++(diagnostic.Warning ? sources.Warnings : sources.Errors);
  return sources;
}

// The three files of a language folder, or as named one by one; false with a message when neither
// is complete.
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

std::vector<std::uint8_t> TextBytes(const std::string& text) { return {text.begin(), text.end()}; }

bool SourcesFail(const TSourcePaths& paths, const TSources& sources) {
  return sources.Errors != 0 || (paths.Strict && sources.Warnings != 0);
}

int PackRun(TSourcePaths paths, const std::string& output, std::ostream& err) {
  if (!SourcePathsComplete(paths, err)) return LctoolExitUsage;
  TDiagnostics diagnostics;
  const TSources sources = SourcesRead(paths, diagnostics);
  DiagnosticsPrint(diagnostics, err);
  if (SourcesFail(paths, sources)) return LctoolExitData;
  const TResourceBytes strings = LocaleStringDataWrite(sources.Strings);
  // Verified sources always give data that the index can cover.
  const std::optional<TResourceBytes> index = LocaleStringIndexWrite(strings.Bytes());
  if (!index) {
    err << "the string data cannot carry its index\n";
    return LctoolExitData;
  }
  const std::vector<TOutputFile> files = {
      {"LocaleAxisSingle.bin", strings.Bytes()},
      {"LocaleAxisSingleIndex.bin", index->Bytes()},
      {"LocaleInfo.bin", LocaleInfoDataWrite(sources.Locale).Bytes()},
      {"ProgramInfo.bin", ProgramInfoDataWrite(sources.Program).Bytes()},
      {"version.rc", TextBytes(VersionRcWrite(sources.Program, sources.Locale))},
  };
  std::string error;
  if (!OutputFilesWrite(output, files, error)) {
    err << error << "\n";
    return LctoolExitData;
  }
  return 0;
}

int CheckRun(TSourcePaths paths, std::ostream& out, std::ostream& err) {
  if (!SourcePathsComplete(paths, err)) return LctoolExitUsage;
  TDiagnostics diagnostics;
  const TSources sources = SourcesRead(paths, diagnostics);
  DiagnosticsPrint(diagnostics, err);
  out << sources.Strings.size() << (sources.Strings.size() == 1 ? " string, " : " strings, ") << sources.Errors
      << (sources.Errors == 1 ? " error, " : " errors, ") << sources.Warnings
      << (sources.Warnings == 1 ? " warning" : " warnings");
  if (sources.Counts.Untranslated != 0) out << " (" << sources.Counts.Untranslated << " untranslated)";
  out << "\n";
  return SourcesFail(paths, sources) ? LctoolExitData : 0;
}

int PseudoRun(const std::string& reference, const std::string& output, std::ostream& err) {
  TDiagnostics diagnostics;
  const std::string layoutPath = (std::filesystem::path(reference) / "strings.tsv").string();
  const auto layout = FileTextRead(layoutPath, diagnostics);
  const std::vector<TStringsSourceEntry> entries =
      layout ? StringsSourceRead(*layout, layoutPath, diagnostics) : std::vector<TStringsSourceEntry>();
  DiagnosticsPrint(diagnostics, err);
  if (!diagnostics.empty()) return LctoolExitData;
  bool lossless = true;
  const std::string strings = StringsSourceRewrite(
      *layout, entries, [](const TStringsSourceEntry& entry) { return PseudoText(entry.Data.Text); });
  const std::string locale = LocaleSourceWrite(PseudoLocaleInfo(), lossless);
  std::string error;
  if (!OutputFilesWrite(output, {{"locale.toml", TextBytes(locale)}, {"strings.tsv", TextBytes(strings)}}, error)) {
    err << error << "\n";
    return LctoolExitData;
  }
  return 0;
}

int StatusRun(const std::string& resources, std::string reference, bool json, std::ostream& out, std::ostream& err) {
  if (reference.empty()) reference = (std::filesystem::path(resources) / ReferenceCode).string();
  TDiagnostics diagnostics;
  const TStatusReport report = LanguageStatusCollect(resources, reference, diagnostics);
  DiagnosticsPrint(diagnostics, err);
  if (!diagnostics.empty()) return LctoolExitData;
  out << (json ? StatusReportJson(report) : StatusReportText(report));
  for (const TLanguageStatus& status : report.Languages)
    if (status.Errors != 0) return LctoolExitData;
  return 0;
}

int DumpRun(const std::string& kind, const std::string& path, std::ostream& out, std::ostream& err) {
  TFileStream stream(path);
  if (!stream.Opened()) {
    err << path << ": cannot be read: cannot open file\n";
    return LctoolExitData;
  }
  const TDumpResult result = kind == "strings"  ? StringsResourceDump(stream, path)
                             : kind == "locale" ? LocaleResourceDump(stream, path)
                                                : ProgramResourceDump(stream, path);
  out << result.Text;
  DiagnosticsPrint(result.Findings, err);
  return result.Findings.empty() ? 0 : LctoolExitData;
}

enum class TQueryRequestKind { ID, TextPoint };

struct TQueryOptions {
  std::string Library;
  std::vector<std::string> Identifiers;
  std::vector<std::string> TextPoints;
  // Both kinds of request in the order of the command line.
  std::vector<std::pair<TQueryRequestKind, std::string>> Requests;
  bool Json = false;
  bool Strict = false;
};

// The strings asked for, in the order asked; false with a message when one cannot be asked.
bool QueryRequestsBuild(const TQueryOptions& options, std::vector<TQueriedString>& requests, std::ostream& err) {
  for (const auto& [kind, text] : options.Requests) {
    if (kind == TQueryRequestKind::ID) {
      const std::optional<std::uint32_t> id = StringIdentifierParse(text);
      if (!id) {
        err << "--id " << text << ": expected a decimal number from 1 to 4294967295\n";
        return false;
      }
      requests.push_back({*id, u"", false, u""});
      continue;
    }
    std::size_t badOffset = 0;
    const auto textPoint = Utf8Decode(text, badOffset);
    if (!textPoint || textPoint->empty()) {
      err << "--text-point \"" << text << "\": expected a text point in UTF-8; an empty one never matches\n";
      return false;
    }
    requests.push_back({0, *textPoint, false, u""});
  }
  return true;
}

int QueryRun(const TQueryOptions& options, std::ostream& out, std::ostream& err) {
  std::vector<TQueriedString> requests;
  if (!QueryRequestsBuild(options, requests, err)) return LctoolExitUsage;
  std::string error;
  const auto report = LocaleLibraryQuery(options.Library, std::move(requests), error);
  if (!report) {
    err << options.Library << ": " << error << "\n";
    return LctoolExitData;
  }
  out << (options.Json ? QueryReportJson(options.Library, *report) : QueryReportText(options.Library, *report));
  if (!options.Strict) return 0;
  int missing = 0;
  for (std::size_t index = 0; index < report->Strings.size(); ++index) {
    if (report->Strings[index].Found) continue;
    ++missing;
    err << options.Library << ": no string for "
        << (options.Requests[index].first == TQueryRequestKind::ID ? "--id " : "--text-point ")
        << options.Requests[index].second << "\n";
  }
  return missing == 0 ? 0 : LctoolExitData;
}

void SourceOptionsAdd(CLI::App& command, TSourcePaths& paths) {
  command
      .add_option("folder", paths.Folder,
                  "a language folder such as resources/0404: its locale.toml and strings.tsv, the program.toml "
                  "beside it, and the reference 0409 beside it when that exists")
      ->check(CLI::ExistingDirectory);
  command.add_option("--program", paths.Program, "program identity (program.toml)")->check(CLI::ExistingFile);
  command.add_option("--locale", paths.Locale, "locale description (<code>/locale.toml)")->check(CLI::ExistingFile);
  command.add_option("--strings", paths.Strings, "translated strings (<code>/strings.tsv)")->check(CLI::ExistingFile);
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
            const bool sound =
                code.size() == 4 && code.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
            return sound ? std::string() : std::string("expected four hexadecimal digits");
          },
          "XXXX"));
}

const char* const StringsFormatSummary =
    "strings.tsv: UTF-8 (a byte order mark and CR LF line ends are accepted), one string a line: identifier "
    "(1 to 4294967295), tab, text point (ASCII letters, digits, spaces, \"!\", \"-\", \".\"; unique in any "
    "letter case), tab, text. In a text, \\t writes a tab, \\n a line break, \\r a carriage return, \\\\ a "
    "backslash. Lines that begin with # and empty lines are skipped. \"&\" marks the accelerator, \"&&\" an "
    "ampersand; %1 to %9, %s and %d are placeholders; the shortcut follows a \\t. TranslatedBy in locale.toml is "
    "set to 2 by the library when it starts.";

}  // namespace

int LctoolRun(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  CLI::App app("Builds, checks and reads back the resources of a locale library.", "lctool");
  app.require_subcommand(1);
  // Both builds parse alike: on Windows "/work/x.bin" is a path, not an option.
  app.allow_windows_style_options(false);

  TSourcePaths paths;
  std::string output;
  CLI::App* pack = app.add_subcommand("pack",
                                      "Verify the sources and write LocaleAxisSingle.bin with its index "
                                      "LocaleAxisSingleIndex.bin, LocaleInfo.bin, ProgramInfo.bin and version.rc; "
                                      "nothing is written when a source has an error.");
  SourceOptionsAdd(*pack, paths);
  pack->add_option("--output", output, "folder that receives the five files")->required();
  pack->footer(StringsFormatSummary);

  CLI::App* check = app.add_subcommand(
      "check",
      "Verify the sources as pack does and write nothing; against a reference, also report what the host will never "
      "ask for (errors) and what differs from the source texts (warnings). Ends with a line such as \"550 strings, "
      "0 errors, 2 warnings\".");
  SourceOptionsAdd(*check, paths);
  check->footer(StringsFormatSummary);

  std::string pseudoReference;
  std::string pseudoOutput;
  CLI::App* pseudo = app.add_subcommand(
      "pseudo",
      "Write the pseudo-locale qps-ploc (0x0501): every source text accented, a third longer and bracketed, with "
      "placeholders, accelerators and shortcuts kept, so that truncated and hard-coded texts show in the host.");
  pseudo->add_option("--reference", pseudoReference, "the source language's folder, such as resources/0409")
      ->required()
      ->check(CLI::ExistingDirectory);
  pseudo->add_option("-o,--output", pseudoOutput, "folder that receives locale.toml and strings.tsv")->required();

  std::string statusResources = "resources";
  std::string statusReference;
  bool statusJson = false;
  CLI::App* status = app.add_subcommand(
      "status",
      "Print how far each language folder is translated against the reference: translated, untranslated, "
      "warnings, errors and the share done.");
  status->add_option("resources", statusResources, "the folder of the language folders (default: resources)")
      ->check(CLI::ExistingDirectory);
  status->add_option("--reference", statusReference, "the reference language's folder (default: <resources>/0409)")
      ->check(CLI::ExistingDirectory);
  status->add_flag("--json", statusJson, "print JSON instead of a table");

  std::function<int(std::ostream&, std::ostream&)> exchangeRun;
  ExchangeCommandsAdd(app, exchangeRun);

  std::string kind;
  std::string file;
  CLI::App* dump =
      app.add_subcommand("dump", "Print one binary resource as its text source; report damage on standard error.");
  dump->add_option("--kind", kind, "strings, locale or program")
      ->required()
      ->check(CLI::IsMember({"strings", "locale", "program"}));
  dump->add_option("file", file, "the binary resource")->required()->check(CLI::ExistingFile);

  TQueryOptions queryOptions;
  CLI::App* query = app.add_subcommand("query",
                                       "Load a built locale library as a host does and print what it answers: protocol "
                                       "version, program identity, locale description and the strings asked for.");
  query->add_option("library", queryOptions.Library, "the locale library, such as lc0404.dll or lc0404.so")->required();
  const CLI::Option* idOption =
      query->add_option("--id", queryOptions.Identifiers, "ask for a string by identifier (repeatable)")
          ->expected(1)
          ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  const CLI::Option* textPointOption = query
                                           ->add_option("--text-point", queryOptions.TextPoints,
                                                        "ask for a string by text point, any letter case (repeatable)")
                                           ->expected(1)
                                           ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  query->add_flag("--json", queryOptions.Json, "print JSON instead of text");
  query->add_flag("--strict", queryOptions.Strict, "exit with 1 when a string asked for is missing");

  std::vector<const char*> argv = {"lctool"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& error) {
    return app.exit(error, out, err) == 0 ? 0 : LctoolExitUsage;
  }
  if (pack->parsed()) return PackRun(paths, output, err);
  if (check->parsed()) return CheckRun(paths, out, err);
  if (pseudo->parsed()) return PseudoRun(pseudoReference, pseudoOutput, err);
  if (status->parsed()) return StatusRun(statusResources, statusReference, statusJson, out, err);
  if (exchangeRun) return exchangeRun(out, err);
  if (query->parsed()) {
    // The answers come in the order asked, whatever the kind of each request.
    std::size_t idNext = 0, textPointNext = 0;
    for (const CLI::Option* option : query->parse_order()) {
      if (option == idOption && idNext < queryOptions.Identifiers.size())
        queryOptions.Requests.emplace_back(TQueryRequestKind::ID, queryOptions.Identifiers[idNext++]);
      else if (option == textPointOption && textPointNext < queryOptions.TextPoints.size())
        queryOptions.Requests.emplace_back(TQueryRequestKind::TextPoint, queryOptions.TextPoints[textPointNext++]);
    }
    return QueryRun(queryOptions, out, err);
  }
  return DumpRun(kind, file, out, err);
}
