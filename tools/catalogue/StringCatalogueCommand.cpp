/*
 * Carries out the subcommand that writes the string catalogue. StringCatalogueCommandAdd declares
 * the options and, once the subcommand is parsed, stores a function in run; calling that function
 * later leads to CatalogueRun. CatalogueRun reads the reference strings, turns them into text with
 * StringCatalogueWrite and writes the output file.
 */
#include "tools/catalogue/StringCatalogueCommand.h"

#include <filesystem>
#include <memory>
#include <string>

#include "tools/catalogue/StringCatalogue.h"
#include "tools/common/OutputFiles.h"
#include "tools/sources/LanguageFolder.h"

namespace {

struct TCatalogueOptions {
  std::string Reference;
  std::string Language;
  std::string Output;
};

int CatalogueRun(const TCatalogueOptions& options, std::ostream& err) {
  TDiagnostics diagnostics;
  const TStringsFile strings = ReferenceStringsRead(options.Reference, diagnostics);
  DiagnosticsPrint(diagnostics, err);
  // A warning stops the command as an error does. The return comes before the write, so an
  // existing output file stays as it was.
  if (!diagnostics.empty()) return LctoolExitData;
  std::vector<TLocaleStringData> entries;
  for (const TStringsSourceEntry& entry : strings.Entries) entries.push_back(entry.Data);
  // Any value but "c" means Pascal here; the IsMember check on the option admits no third one.
  const std::string text =
      StringCatalogueWrite(entries, options.Language == "c" ? TCatalogueLanguage::C : TCatalogueLanguage::Pascal);
  std::string error;
  if (!TextFileWrite(options.Output, text, error)) {
    err << error << "\n";
    return LctoolExitData;
  }
  return 0;
}

}  // namespace

void StringCatalogueCommandAdd(CLI::App& app, TLctoolCommandRun& run) {
  // The options are shared because the parser fills them and the stored function reads them after
  // this method has returned.
  auto options = std::make_shared<TCatalogueOptions>();
  CLI::App* catalogue = app.add_subcommand(
      "catalogue",
      "Write the string catalogue for hosts: lclib_strings.h (C) or lclib_strings.pas (Pascal), one table of "
      "every string of the reference with its identifier, text point and English text, and a name per string.");
  catalogue->add_option("--reference", options->Reference, "the source language's folder, such as resources/0409")
      ->required()
      ->check(CLI::ExistingDirectory);
  catalogue->add_option("--lang", options->Language, "c or pascal")->required()->check(CLI::IsMember({"c", "pascal"}));
  catalogue->add_option("-o,--output", options->Output, "the file to write")->required();
  // run is captured by reference, so it must outlive the parsing of app.
  catalogue->callback(
      [&run, options] { run = [options](std::ostream&, std::ostream& err) { return CatalogueRun(*options, err); }; });
}
