#include "tools/LctoolCommands.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include <CLI/CLI.hpp>

#include "locale_info/LocaleInfoDataFormat.h"
#include "program_info/ProgramInfoDataFormat.h"
#include "stream/FileStream.h"
#include "stream/StreamError.h"
#include "string_store/LocaleStringDataFormat.h"
#include "tools/LocaleLibraryQuery.h"
#include "tools/LocaleSource.h"
#include "tools/OutputFiles.h"
#include "tools/ProgramSource.h"
#include "tools/QueryReport.h"
#include "tools/ResourceDump.h"
#include "tools/StringsSource.h"
#include "tools/Utf8Text.h"
#include "tools/VersionRc.h"

namespace {

constexpr int ExitData = 1;
constexpr int ExitUsage = 2;

struct TSourcePaths {
  std::string Program;
  std::string Locale;
  std::string Strings;
  std::string Code;  // the library's four hex digits, when the caller names them
};

struct TSources {
  TProgramInfoData Program;
  TLocaleInfoData Locale;
  std::vector<TLocaleStringData> Strings;
};

std::optional<std::string> FileTextRead(const std::string& path, TDiagnostics& diagnostics) {
  std::ifstream input(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
  if (!input.good() && !input.eof()) {
    diagnostics.push_back({path, 0, "cannot be read", "a readable file"});
    return std::nullopt;
  }
  return text;
}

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
  if (const auto text = FileTextRead(paths.Strings, diagnostics))
    sources.Strings = StringsSourceParse(*text, paths.Strings, diagnostics);
  return sources;
}

void DiagnosticsPrint(const TDiagnostics& diagnostics, std::ostream& err) {
  for (const TDiagnostic& diagnostic : diagnostics) err << DiagnosticText(diagnostic) << "\n";
}

std::vector<std::uint8_t> TextBytes(const std::string& text) { return {text.begin(), text.end()}; }

int PackRun(const TSourcePaths& paths, const std::string& output, std::ostream& err) {
  TDiagnostics diagnostics;
  const TSources sources = SourcesRead(paths, diagnostics);
  DiagnosticsPrint(diagnostics, err);
  if (!diagnostics.empty()) return ExitData;
  const std::vector<TOutputFile> files = {
      {"LocaleAxisSingle.bin", LocaleStringDataWrite(sources.Strings).Bytes()},
      {"LocaleInfo.bin", LocaleInfoDataWrite(sources.Locale).Bytes()},
      {"ProgramInfo.bin", ProgramInfoDataWrite(sources.Program).Bytes()},
      {"version.rc", TextBytes(VersionRcWrite(sources.Program, sources.Locale))},
  };
  std::string error;
  if (!OutputFilesWrite(output, files, error)) {
    err << error << "\n";
    return ExitData;
  }
  return 0;
}

int CheckRun(const TSourcePaths& paths, std::ostream& err) {
  TDiagnostics diagnostics;
  SourcesRead(paths, diagnostics);
  DiagnosticsPrint(diagnostics, err);
  return diagnostics.empty() ? 0 : ExitData;
}

int DumpRun(const std::string& kind, const std::string& path, std::ostream& out, std::ostream& err) {
  try {
    TFileStream stream(path);
    const TDumpResult result = kind == "strings"  ? StringsResourceDump(stream, path)
                               : kind == "locale" ? LocaleResourceDump(stream, path)
                                                  : ProgramResourceDump(stream, path);
    out << result.Text;
    DiagnosticsPrint(result.Findings, err);
    return result.Findings.empty() ? 0 : ExitData;
  } catch (const TStreamError& error) {
    err << path << ": cannot be read: " << error.what() << "\n";
    return ExitData;
  }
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
      std::uint64_t value = 0;
      bool sound = !text.empty() && text.size() <= 10;
      for (const char character : text) {
        sound = sound && character >= '0' && character <= '9';
        value = value * 10 + static_cast<std::uint64_t>(character - '0');
      }
      if (!sound || value == 0 || value > 0xFFFFFFFFu) {
        err << "--id " << text << ": expected a decimal number from 1 to 4294967295\n";
        return false;
      }
      requests.push_back({static_cast<std::uint32_t>(value), u"", false, u""});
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
  if (!QueryRequestsBuild(options, requests, err)) return ExitUsage;
  std::string error;
  const auto report = LocaleLibraryQuery(options.Library, std::move(requests), error);
  if (!report) {
    err << options.Library << ": " << error << "\n";
    return ExitData;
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
  return missing == 0 ? 0 : ExitData;
}

void SourceOptionsAdd(CLI::App& command, TSourcePaths& paths) {
  command.add_option("--program", paths.Program, "program identity (program.toml)")
      ->required()
      ->check(CLI::ExistingFile);
  command.add_option("--locale", paths.Locale, "locale description (<code>/locale.toml)")
      ->required()
      ->check(CLI::ExistingFile);
  command.add_option("--strings", paths.Strings, "translated strings (<code>/strings.tsv)")
      ->required()
      ->check(CLI::ExistingFile);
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

}  // namespace

int LctoolRun(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  CLI::App app("Builds, checks and reads back the resources of a locale library.", "lctool");
  app.require_subcommand(1);
  // Both builds parse alike: on Windows "/work/x.bin" is a path, not an option.
  app.allow_windows_style_options(false);

  TSourcePaths paths;
  std::string output;
  CLI::App* pack = app.add_subcommand("pack",
                                      "Verify the sources and write LocaleAxisSingle.bin, LocaleInfo.bin, "
                                      "ProgramInfo.bin and version.rc; nothing is written when a source has a fault.");
  SourceOptionsAdd(*pack, paths);
  pack->add_option("--output", output, "folder that receives the four files")->required();

  CLI::App* check = app.add_subcommand("check", "Verify the sources as pack does, and write nothing.");
  SourceOptionsAdd(*check, paths);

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
    return app.exit(error, out, err) == 0 ? 0 : ExitUsage;
  }
  if (pack->parsed()) return PackRun(paths, output, err);
  if (check->parsed()) return CheckRun(paths, err);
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
