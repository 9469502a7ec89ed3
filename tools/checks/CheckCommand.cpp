/*
 * Reads a language's sources, prints the diagnostics to the error stream and a one-line count to
 * the output stream, and turns the outcome into an exit code. Registration also builds the help
 * footer from the table of text checks, so the help follows that table.
 */
#include "tools/checks/CheckCommands.h"

#include "tools/checks/SourcesCheck.h"
#include "tools/checks/TextChecks.h"

namespace {

// Takes the paths by value, so completing them leaves the parsed options as they were.
int CheckRun(TSourcePaths paths, std::ostream& out, std::ostream& err) {
  if (!SourcePathsComplete(paths, err)) return LctoolExitUsage;
  TDiagnostics diagnostics;
  const TSources sources = SourcesRead(paths, diagnostics);
  DiagnosticsPrint(diagnostics, err);
  // Against a reference every string counts once, in its state; without one, the strings to pack.
  if (sources.Counted)
    out << ReferenceCountsText(sources.Counts);
  else
    out << sources.Strings.size() << (sources.Strings.size() == 1 ? " string" : " strings");
  // Printed even when the sources fail; a single error and no warnings read "; 1 error, 0
  // warnings".
  out << "; " << sources.Errors << (sources.Errors == 1 ? " error, " : " errors, ") << sources.Warnings
      << (sources.Warnings == 1 ? " warning" : " warnings") << "\n";
  // The same test that pack applies, so a build can rely on this exit code before packing with the
  // same options.
  return SourcesFail(paths, sources) ? LctoolExitData : 0;
}

}  // namespace

void CheckCommandAdd(CLI::App& app, TLctoolCommandRun& run) {
  auto paths = std::make_shared<TSourcePaths>();
  CLI::App* check = app.add_subcommand(
      "check",
      "Verify the sources as pack does and write nothing; against a reference, also report what the host will never "
      "ask for (errors) and what differs from the source texts (warnings). Ends with a line such as \"550 strings: 547 "
      "translated, "
      "1 fuzzy, 0 stale, 0 untranslated, 2 empty in every language; 0 errors, 2 warnings\".");
  SourceOptionsAdd(*check, *paths);
  std::string checks;
  for (const TCheck& named : TextChecksAll())
    checks +=
        std::string(checks.empty() ? "" : ", ") + named.Name + (named.Level == TCheckLevel::Error ? " (an error)" : "");
  // Setting a footer replaces the earlier one, so the text already there is put in front. This has
  // to follow SourceOptionsAdd, or a footer set by that call would be missed.
  check->footer(
      check->get_footer() + "\n\n" +
      "Each finding ends with the name of its check. A PO message's flag \"ignore-<check>\" silences a check for it, "
      "\"max-length:N\" limits it to N columns (as does a line \"# max-length: N\" above the string in the reference), "
      "\"max-size:PIXELS\" to as many pixels of the language's UI font (or \"# max-size: PIXELS\"), which UiFont, "
      "UiFontFamily and UiFontSize in locale.toml name (Noto Sans CJK of the region and 12 pixels for Chinese, "
      "Japanese and Korean); WidthFactor in locale.toml sets how many times its source's width a translation may "
      "take. The checks: " +
      checks + "; the others warn.");
  // The lambda copies the const options into CheckRun's own parameter; the shared pointer keeps
  // them alive until the command runs.
  LctoolCommandRunSet(*check, run, paths, [](const TSourcePaths& options, std::ostream& out, std::ostream& err) {
    return CheckRun(options, out, err);
  });
}
