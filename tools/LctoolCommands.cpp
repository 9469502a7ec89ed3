#include "tools/LctoolCommands.h"

#include "tools/binary/BinaryCommands.h"
#include "tools/catalogue/StringCatalogueCommand.h"
#include "tools/checks/CheckCommands.h"
#include "tools/common/Diagnostic.h"
#include "tools/common/Progress.h"
#include "tools/exchange/ExchangeCommands.h"
#include "tools/query/QueryCommand.h"
#include "tools/review/ReviewCommand.h"
#include "tools/sources/PseudoCommand.h"

namespace {

// Progress goes nowhere once the run ends, however it ends.
struct TProgressRun {
  ~TProgressRun() { ProgressShow(nullptr); }
};

int LctoolRunUnguarded(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                       std::optional<std::chrono::milliseconds> progress) {
  CLI::App app("Builds, checks and reads back the resources of a locale library.", "lctool");
  app.require_subcommand(1);
  // Both builds parse alike: on Windows "/work/x.bin" is a path, not an option.
  app.allow_windows_style_options(false);
  bool quiet = false;
  app.add_flag("--quiet", quiet, "show no progress on the terminal during long work (findings are still written)");
  // The one option of every command: before or after the command's name.
  app.fallthrough();

  TLctoolCommandRun run;
  PackCommandAdd(app, run);
  CheckCommandAdd(app, run);
  PseudoCommandAdd(app, run);
  StatusCommandAdd(app, run);
  ReviewCommandAdd(app, run);
  ExchangeCommandsAdd(app, run);
  DumpCommandAdd(app, run);
  VerifyCommandAdd(app, run);
  QueryCommandAdd(app, run);
  StringCatalogueCommandAdd(app, run);

  std::vector<const char*> argv = {"lctool"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& error) {
    return app.exit(error, out, err) == 0 ? 0 : LctoolExitUsage;
  }
  const TProgressRun progressRun;
  if (progress && !quiet) ProgressShow(&err, *progress);
  return run(out, err);
}

}  // namespace

int LctoolRun(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
              std::optional<std::chrono::milliseconds> progress) {
  // The last catch: whatever a command did not foresee ends in a message and the data status,
  // never in terminate.
  try {
    return LctoolRunUnguarded(arguments, out, err, progress);
  } catch (const std::exception& error) {
    err << "lctool: " << error.what() << "\n";
  } catch (...) {
    err << "lctool: an unknown error\n";
  }
  return LctoolExitData;
}
