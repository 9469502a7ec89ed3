/*
 * Registers the pseudo subcommand and runs it: the reference folder's strings.tsv is read into
 * entries, each text is replaced by its pseudo form, and the result goes to the output folder
 * beside a generated locale.toml. PseudoCommandAdd binds the options to PseudoRun, which writes
 * nothing until the source has been read without a diagnostic.
 */
#include "tools/sources/PseudoCommand.h"

#include <filesystem>

#include "tools/common/FolderLock.h"
#include "tools/common/OutputFiles.h"
#include "tools/sources/LanguageFolder.h"
#include "tools/sources/LocaleSource.h"
#include "tools/sources/PseudoLocale.h"
#include "tools/sources/StringsSource.h"

namespace {

struct TPseudoOptions {
  std::string Reference;
  std::string Output;
};

int PseudoRun(const TPseudoOptions& options, std::ostream&, std::ostream& err) {
  TDiagnostics diagnostics;
  const std::string layoutPath = (std::filesystem::path(options.Reference) / "strings.tsv").string();
  const auto layout = FileTextRead(layoutPath, diagnostics);
  const std::vector<TStringsSourceEntry> entries =
      layout ? StringsSourceRead(*layout, layoutPath, diagnostics) : std::vector<TStringsSourceEntry>();
  DiagnosticsPrint(diagnostics, err);
  // Any diagnostic ends the run before the output folder is touched; the use of *layout below
  // relies on a failed read having added one.
  if (!diagnostics.empty()) return LctoolExitData;
  bool lossless = true;
  // The callback gives a value for every entry, so none is left out. "OK" becomes "[ÖĶ ·]": (2 +
  // 2) / 3 = 1 padding mark.
  const std::string strings = StringsSourceRewrite(
      *layout, entries, [](const TStringsSourceEntry& entry) { return PseudoText(entry.Data.Text); });
  const std::string locale = LocaleSourceWrite(PseudoLocaleInfo(), lossless);
  std::string error;
  if (!FolderFilesWrite(options.Output, {OutputTextFile("locale.toml", locale), OutputTextFile("strings.tsv", strings)},
                        error)) {
    err << error << "\n";
    return LctoolExitData;
  }
  return 0;
}

}  // namespace

void PseudoCommandAdd(CLI::App& app, TLctoolCommandRun& run) {
  // On the heap, since the parser fills the options only after this function has returned.
  auto options = std::make_shared<TPseudoOptions>();
  CLI::App* pseudo = app.add_subcommand(
      "pseudo",
      "Write the pseudo-locale qps-ploc (0x0501): every source text accented, a third longer and bracketed, with "
      "placeholders, accelerators and shortcuts kept, so that truncated and hard-coded texts show in the host.");
  pseudo->add_option("--reference", options->Reference, "the source language's folder, such as resources/0409")
      ->required()
      ->check(CLI::ExistingDirectory);
  pseudo->add_option("-o,--output", options->Output, "folder that receives locale.toml and strings.tsv")->required();
  LctoolCommandRunSet(*pseudo, run, options, PseudoRun);
}
