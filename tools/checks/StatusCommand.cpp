/*
 * Adds the status command, which collects the state of the language folders and prints it as a
 * table or as JSON. Parsing fills the shared options, and StatusRun then turns them into a report
 * and an exit code.
 */
#include "tools/checks/CheckCommands.h"

#include <filesystem>

#include "tools/checks/LanguageStatus.h"
#include "tools/sources/LanguageFolder.h"

namespace {

struct TStatusOptions {
  std::string Resources = "resources";
  std::string Reference;
  bool Json = false;
};

int StatusRun(const TStatusOptions& options, std::ostream& out, std::ostream& err) {
  const std::string reference = options.Reference.empty()
                                    ? (std::filesystem::path(options.Resources) / ReferenceCode).string()
                                    : options.Reference;
  TDiagnostics diagnostics;
  const TStatusReport report = LanguageStatusCollect(options.Resources, reference, diagnostics);
  DiagnosticsPrint(diagnostics, err);
  // Any diagnostic ends the run here, a warning included, and no report is printed.
  if (!diagnostics.empty()) return LctoolExitData;
  out << (options.Json ? StatusReportJson(report) : StatusReportText(report));
  // The report is already out at this point, so a language with errors changes the exit code but
  // not what is printed.
  for (const TLanguageStatus& status : report.Languages)
    if (status.Errors != 0) return LctoolExitData;
  return 0;
}

}  // namespace

void StatusCommandAdd(CLI::App& app, TLctoolCommandRun& run) {
  // Shared ownership, because the options below bind to these fields and the parser writes to them
  // after this function has returned.
  auto options = std::make_shared<TStatusOptions>();
  CLI::App* status = app.add_subcommand(
      "status",
      "Print how far each language folder is translated against the reference: translated, untranslated, "
      "warnings, errors and the share done.");
  status->add_option("resources", options->Resources, "the folder of the language folders (default: resources)")
      ->check(CLI::ExistingDirectory);
  status->add_option("--reference", options->Reference, "the reference language's folder (default: <resources>/0409)")
      ->check(CLI::ExistingDirectory);
  status->add_flag("--json", options->Json, "print JSON instead of a table");
  LctoolCommandRunSet(*status, run, options, StatusRun);
}
