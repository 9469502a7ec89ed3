// The Linux lctool: po export|template|import and xliff export|import.
#include "tools/exchange/ExchangeCommands.h"

#include <filesystem>
#include <memory>

#include "tools/sources/LanguageFolder.h"
#include "tools/common/OutputFiles.h"
#include "tools/exchange/PoExchange.h"
#include "tools/exchange/TranslationExchange.h"
#include "tools/exchange/XliffExchange.h"

namespace {

struct TExchangeOptions {
  std::string Folder;
  std::string Reference;
  std::string File;
  bool KeepFuzzy = false;
};

// The reference named, or the 0409 beside the language folder; empty, with a message, for none.
std::string ReferenceFind(const TExchangeOptions& options, std::ostream& err) {
  if (!options.Reference.empty()) return options.Reference;
  const std::string reference = LanguageFolderResolve(options.Folder).Reference;
  if (reference.empty()) err << options.Folder << ": no " << ReferenceCode << " beside it; name one with --reference\n";
  return reference;
}

int ExportRun(const TExchangeOptions& options, bool asTemplate, bool xliff, std::ostream& err) {
  const std::string reference = asTemplate ? options.Reference : ReferenceFind(options, err);
  if (reference.empty()) return LctoolExitUsage;
  TDiagnostics diagnostics;
  TExchangeDocument document;
  const bool sound =
      ExchangeDocumentRead(asTemplate ? std::string() : options.Folder, reference, document, diagnostics);
  DiagnosticsPrint(diagnostics, err);
  if (!sound) return LctoolExitData;
  std::string error;
  if (xliff) {
    const std::string text = XliffText(document);
    const std::filesystem::path path(options.File);
    const std::filesystem::path folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    if (!OutputFilesWrite(folder, {{path.filename().string(), {text.begin(), text.end()}}}, error)) {
      err << error << "\n";
      return LctoolExitData;
    }
  } else if (!PoFileWrite(document, asTemplate, options.File, error)) {
    err << error << "\n";
    return LctoolExitData;
  }
  return 0;
}

int ImportRun(const TExchangeOptions& options, bool xliff, std::ostream& out, std::ostream& err) {
  const std::string reference = ReferenceFind(options, err);
  if (reference.empty()) return LctoolExitUsage;
  TDiagnostics diagnostics;
  std::vector<TImportedMessage> messages;
  if (xliff) {
    if (const auto text = FileTextRead(options.File, diagnostics))
      messages = XliffRead(*text, options.File, diagnostics);
  } else {
    messages = PoFileRead(options.File, diagnostics);
  }
  bool sound = true;
  for (const TDiagnostic& diagnostic : diagnostics) sound = sound && diagnostic.Warning;
  std::size_t written = 0;
  const auto strings =
      sound ? ExchangeImport(options.File, messages, reference, options.KeepFuzzy, diagnostics, written) : std::nullopt;
  DiagnosticsPrint(diagnostics, err);
  if (!strings) return LctoolExitData;
  std::string error;
  if (!OutputFilesWrite(options.Folder, {{"strings.tsv", {strings->begin(), strings->end()}}}, error)) {
    err << error << "\n";
    return LctoolExitData;
  }
  out << written << " strings written to " << (std::filesystem::path(options.Folder) / "strings.tsv").string() << "\n";
  return 0;
}

}  // namespace

void ExchangeCommandsAdd(CLI::App& app, TLctoolCommandRun& run) {
  const auto options = std::make_shared<TExchangeOptions>();
  const auto referenceOption = [&options](CLI::App& command, const char* help) {
    return command.add_option("--reference", options->Reference, help)->check(CLI::ExistingDirectory);
  };
  const char* const referenceHelp = "the source language's folder (default: the 0409 beside the language folder)";

  CLI::App* po = app.add_subcommand("po", "PO files for PO editors and translation platforms (GNU gettext format).");
  po->require_subcommand(1);
  CLI::App* poExport = po->add_subcommand(
      "export", "Write one message per string: msgctxt the text point, msgid the source text, msgstr the translation.");
  poExport->add_option("folder", options->Folder, "the language folder, such as resources/0404")
      ->required()
      ->check(CLI::ExistingDirectory);
  referenceOption(*poExport, referenceHelp);
  poExport->add_option("-o,--output", options->File, "the PO file to write")->required();
  poExport->callback([&run, options] {
    run = [options](std::ostream&, std::ostream& err) { return ExportRun(*options, false, false, err); };
  });

  CLI::App* poTemplate =
      po->add_subcommand("template", "Write the template (POT) of the source texts, for a new language.");
  referenceOption(*poTemplate, "the source language's folder (default: resources/0409)");
  poTemplate->add_option("-o,--output", options->File, "the POT file to write")->required();
  poTemplate->callback([&run, options] {
    if (options->Reference.empty()) options->Reference = std::string("resources/") + ReferenceCode;
    run = [options](std::ostream&, std::ostream& err) { return ExportRun(*options, true, false, err); };
  });

  CLI::App* poImport = po->add_subcommand(
      "import",
      "Write <folder>/strings.tsv from a PO file: identifiers, text points and layout from the reference, texts from "
      "msgstr. Fuzzy and untranslated messages are reported and left out; nothing is written on an error.");
  poImport->add_option("file", options->File, "the PO file")->required()->check(CLI::ExistingFile);
  poImport->add_option("folder", options->Folder, "the language folder that receives strings.tsv")->required();
  referenceOption(*poImport, referenceHelp);
  poImport->add_flag("--keep-fuzzy", options->KeepFuzzy, "import fuzzy messages too");
  poImport->callback([&run, options] {
    run = [options](std::ostream& out, std::ostream& err) { return ImportRun(*options, false, out, err); };
  });

  CLI::App* xliff = app.add_subcommand("xliff", "XLIFF 1.2 files for CAT tools.");
  xliff->require_subcommand(1);
  CLI::App* xliffExport = xliff->add_subcommand(
      "export", "Write one trans-unit per string: id the identifier, resname the text point, source and target.");
  xliffExport->add_option("folder", options->Folder, "the language folder, such as resources/0404")
      ->required()
      ->check(CLI::ExistingDirectory);
  referenceOption(*xliffExport, referenceHelp);
  xliffExport->add_option("-o,--output", options->File, "the XLIFF file to write")->required();
  xliffExport->callback([&run, options] {
    run = [options](std::ostream&, std::ostream& err) { return ExportRun(*options, false, true, err); };
  });

  CLI::App* xliffImport = xliff->add_subcommand(
      "import",
      "Write <folder>/strings.tsv from an XLIFF file, as po import does; states other than translated, "
      "signed-off and final are fuzzy or untranslated.");
  xliffImport->add_option("file", options->File, "the XLIFF file")->required()->check(CLI::ExistingFile);
  xliffImport->add_option("folder", options->Folder, "the language folder that receives strings.tsv")->required();
  referenceOption(*xliffImport, referenceHelp);
  xliffImport->add_flag("--keep-fuzzy", options->KeepFuzzy, "import fuzzy units too");
  xliffImport->callback([&run, options] {
    run = [options](std::ostream& out, std::ostream& err) { return ImportRun(*options, true, out, err); };
  });
}
