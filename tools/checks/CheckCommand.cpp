#include "tools/checks/CheckCommands.h"

#include "tools/checks/SourcesCheck.h"

namespace {

int CheckRun(TSourcePaths paths, std::ostream& out, std::ostream& err) {
  if (!SourcePathsComplete(paths, err)) return LctoolExitUsage;
  TDiagnostics diagnostics;
  const TSources sources = SourcesRead(paths, diagnostics);
  DiagnosticsPrint(diagnostics, err);
  out << sources.Strings.size() << (sources.Strings.size() == 1 ? " string, " : " strings, ") << sources.Errors
      << (sources.Errors == 1 ? " error, " : " errors, ") << sources.Warnings
      << (sources.Warnings == 1 ? " warning" : " warnings");
  std::string states;
  for (const auto& [count, name] :
       {std::pair{sources.Counts.Stale, " stale"}, std::pair{sources.Counts.Fuzzy, " fuzzy"},
        std::pair{sources.Counts.Untranslated, " untranslated"}})
    if (count != 0) states += (states.empty() ? "" : ", ") + std::to_string(count) + name;
  if (!states.empty()) out << " (" << states << ")";
  out << "\n";
  return SourcesFail(paths, sources) ? LctoolExitData : 0;
}

}  // namespace

void CheckCommandAdd(CLI::App& app, TLctoolCommandRun& run) {
  auto paths = std::make_shared<TSourcePaths>();
  CLI::App* check = app.add_subcommand(
      "check",
      "Verify the sources as pack does and write nothing; against a reference, also report what the host will never "
      "ask for (errors) and what differs from the source texts (warnings). Ends with a line such as \"550 strings, "
      "0 errors, 2 warnings\".");
  SourceOptionsAdd(*check, *paths);
  LctoolCommandRunSet(*check, run, paths, [](const TSourcePaths& options, std::ostream& out, std::ostream& err) {
    return CheckRun(options, out, err);
  });
}
