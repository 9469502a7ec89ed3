/*
 * Adds the dump subcommand and carries it out: parsing fills the options, then DumpRun opens the
 * file, picks the dump for the kind and prints the text to `out` and the findings to `err`. A
 * single finding is enough for the data exit status, even though the text is printed.
 */
#include "tools/binary/BinaryCommands.h"

#include "stream/FileStream.h"
#include "tools/binary/ResourceDump.h"

namespace {

struct TDumpOptions {
  std::string Kind;
  std::string File;
};

// Far above any resource of a locale library (the shipped strings take 64 KiB), and far below what
// a 32-bit process can hold in one piece.
constexpr std::int64_t DumpSizeMax = 256 * 1024 * 1024;

int DumpRun(const TDumpOptions& options, std::ostream& out, std::ostream& err) {
  TFileStream stream(options.File);
  if (!stream.Opened()) {
    err << options.File << ": cannot be read: cannot open file\n";
    return LctoolExitData;
  }
  // Checked before dumping, because the locale and program dumps copy the whole file into memory.
  if (stream.Size() > DumpSizeMax) {
    err << options.File << ": is " << stream.Size() << " bytes; expected a resource of at most " << DumpSizeMax
        << " bytes\n";
    return LctoolExitData;
  }
  // The last branch stands for "program" untested, since the option admits three kinds only. A new
  // kind needs its own branch.
  const TDumpResult result = options.Kind == "strings"  ? StringsResourceDump(stream, options.File)
                             : options.Kind == "locale" ? LocaleResourceDump(stream, options.File)
                                                        : ProgramResourceDump(stream, options.File);
  out << result.Text;
  DiagnosticsPrint(result.Findings, err);
  return result.Findings.empty() ? 0 : LctoolExitData;
}

}  // namespace

void DumpCommandAdd(CLI::App& app, TLctoolCommandRun& run) {
  // Shared because parsing writes into the options after this function has returned.
  auto options = std::make_shared<TDumpOptions>();
  CLI::App* dump =
      app.add_subcommand("dump", "Print one binary resource as its text source; report damage on standard error.");
  dump->add_option("--kind", options->Kind, "strings, locale or program")
      ->required()
      ->check(CLI::IsMember({"strings", "locale", "program"}));
  dump->add_option("file", options->File, "the binary resource")->required()->check(CLI::ExistingFile);
  LctoolCommandRunSet(*dump, run, options, DumpRun);
}
