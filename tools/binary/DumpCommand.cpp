#include "tools/binary/BinaryCommands.h"

#include "stream/FileStream.h"
#include "tools/binary/ResourceDump.h"

namespace {

struct TDumpOptions {
  std::string Kind;
  std::string File;
};

int DumpRun(const TDumpOptions& options, std::ostream& out, std::ostream& err) {
  TFileStream stream(options.File);
  if (!stream.Opened()) {
    err << options.File << ": cannot be read: cannot open file\n";
    return LctoolExitData;
  }
  const TDumpResult result = options.Kind == "strings"  ? StringsResourceDump(stream, options.File)
                             : options.Kind == "locale" ? LocaleResourceDump(stream, options.File)
                                                        : ProgramResourceDump(stream, options.File);
  out << result.Text;
  DiagnosticsPrint(result.Findings, err);
  return result.Findings.empty() ? 0 : LctoolExitData;
}

}  // namespace

void DumpCommandAdd(CLI::App& app, TLctoolCommandRun& run) {
  auto options = std::make_shared<TDumpOptions>();
  CLI::App* dump =
      app.add_subcommand("dump", "Print one binary resource as its text source; report damage on standard error.");
  dump->add_option("--kind", options->Kind, "strings, locale or program")
      ->required()
      ->check(CLI::IsMember({"strings", "locale", "program"}));
  dump->add_option("file", options->File, "the binary resource")->required()->check(CLI::ExistingFile);
  LctoolCommandRunSet(*dump, run, options, DumpRun);
}
