/*
 * Provides the "query" subcommand: it collects the requests from the command line, asks the
 * library and prints the answers as text or JSON. Parsing only fills the options and stores a
 * function in run; the library is loaded when that function is called. The options are shared
 * between the parser, which writes into them, and the stored function, which reads them later.
 * Requests, the strings sent to the library and the strings in the report run in the same order,
 * so one index fits all three.
 */
#include "tools/query/QueryCommand.h"

#include <optional>
#include <utility>

#include "tools/common/Diagnostic.h"
#include "tools/common/Utf8Text.h"
#include "tools/query/LocaleLibraryQuery.h"
#include "tools/query/QueryReport.h"
#include "tools/sources/StringsSource.h"

namespace {

enum class TQueryRequestKind { ID, TextPoint };

// The parser fills Identifiers and TextPoints separately, which loses the order between the two
// kinds; the callback in QueryCommandAdd merges them into Requests, and only Requests is used
// afterwards.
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
      // An ID of 0 in TQueriedString means "asked by text point", which is why the accepted range
      // starts at 1.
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
    // An empty text point has to be refused here, since with ID 0 it would leave a request that
    // names neither an identifier nor a text.
    if (!textPoint || textPoint->empty()) {
      err << "--text-point \"" << text << "\": expected a text point in UTF-8; an empty one never matches\n";
      return false;
    }
    requests.push_back({0, *textPoint, false, u""});
  }
  return true;
}

// Returns the exit code. Bad requests end the run before the library is loaded, so a typing
// mistake never executes any of its code.
int QueryRun(const TQueryOptions& options, std::ostream& out, std::ostream& err) {
  std::vector<TQueriedString> requests;
  if (!QueryRequestsBuild(options, requests, err)) return LctoolExitUsage;
  std::string error;
  const auto report = LocaleLibraryQuery(options.Library, std::move(requests), error);
  if (!report) {
    err << options.Library << ": " << error << "\n";
    return LctoolExitData;
  }
  // Written before the strict check, so the full report appears even when missing strings make the
  // command fail.
  out << (options.Json ? QueryReportJson(options.Library, *report) : QueryReportText(options.Library, *report));
  if (!options.Strict) return 0;
  int missing = 0;
  for (std::size_t index = 0; index < report->Strings.size(); ++index) {
    if (report->Strings[index].Found) continue;
    ++missing;
    // Names the request as it was typed rather than as it was parsed. The index fits because
    // QueryRequestsBuild adds exactly one entry for each request.
    err << options.Library << ": no string for "
        << (options.Requests[index].first == TQueryRequestKind::ID ? "--id " : "--text-point ")
        << options.Requests[index].second << "\n";
  }
  return missing == 0 ? 0 : LctoolExitData;
}

}  // namespace

void QueryCommandAdd(CLI::App& app, TLctoolCommandRun& run) {
  // Held by a shared pointer because the parser keeps references to the fields and the stored
  // function needs them after this function has returned.
  auto options = std::make_shared<TQueryOptions>();
  CLI::App* query = app.add_subcommand("query",
                                       "Load a built locale library as a host does and print what it answers: protocol "
                                       "version, program identity, locale description and the strings asked for.");
  query->add_option("library", options->Library, "the locale library, such as lc0404.dll or lc0404.so")->required();
  const CLI::Option* idOption =
      query->add_option("--id", options->Identifiers, "ask for a string by identifier (repeatable)")
          ->expected(1)
          ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  const CLI::Option* textPointOption = query
                                           ->add_option("--text-point", options->TextPoints,
                                                        "ask for a string by text point, any letter case (repeatable)")
                                           ->expected(1)
                                           ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  query->add_flag("--json", options->Json, "print JSON instead of text");
  query->add_flag("--strict", options->Strict, "exit with 1 when a string asked for is missing");
  // run is captured by reference and must still exist when the command line is parsed.
  query->callback([&run, options, query, idOption, textPointOption] {
    // The answers come in the order asked, whatever the kind of each request.
    std::size_t idNext = 0, textPointNext = 0;
    // parse_order names an option once for each time it was given, so two counters are enough to
    // restore the order. "--id 7 --text-point Save --id 9" fills Identifiers with 7 and 9 and
    // TextPoints with Save, and the walk yields 7, Save, 9. The library argument and the flags
    // match neither branch and are passed over.
    for (const CLI::Option* option : query->parse_order()) {
      if (option == idOption && idNext < options->Identifiers.size())
        options->Requests.emplace_back(TQueryRequestKind::ID, options->Identifiers[idNext++]);
      else if (option == textPointOption && textPointNext < options->TextPoints.size())
        options->Requests.emplace_back(TQueryRequestKind::TextPoint, options->TextPoints[textPointNext++]);
    }
    run = [options](std::ostream& out, std::ostream& err) { return QueryRun(*options, out, err); };
  });
}
