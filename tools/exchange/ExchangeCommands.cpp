// The Linux lctool: po export|template|update|import and xliff export|import.
#include "tools/exchange/ExchangeCommands.h"

#include <filesystem>
#include <memory>

#include "tools/common/FolderLock.h"
#include "tools/common/OutputFiles.h"
#include "tools/exchange/PoDerive.h"
#include "tools/exchange/PoExchange.h"
#include "tools/exchange/TranslationExchange.h"
#include "tools/exchange/XliffExchange.h"
#include "tools/sources/LanguageFolder.h"

namespace {

// CLI11 fills this while parsing, and the chosen command reads it when it runs. An empty Reference
// means that none was given. File is what an export writes and what an import reads.
struct TExchangeOptions {
  std::string Folder;
  std::string Reference;
  std::string File;
  bool Strict = false;  // imports: a string that the reference no longer has refuses the file
};

// The reference named, or the 0409 beside the language folder; empty, with a message, for none.
std::string ReferenceFind(const TExchangeOptions& options, std::ostream& err) {
  if (!options.Reference.empty()) return options.Reference;
  const std::string reference = LanguageFolderResolve(options.Folder).Reference;
  if (reference.empty()) err << options.Folder << ": no " << ReferenceCode << " beside it; name one with --reference\n";
  return reference;
}

// The language folder held for a read-merge-write: its lock, and its masters as they were before
// the command read them.
struct TFolderHold {
  // Taken before the masters are read and kept until the command returns, so that it spans the
  // load, the merge and the write.
  TFolderLock Lock;
  std::vector<TFileSnapshot> Masters;
};

// Stops at the first failure and prints its one message; a caller that gets false must not go on
// to load or write.
bool FolderHoldTake(const std::string& folder, TFolderHold& hold, std::ostream& err) {
  std::string error;
  bool held = hold.Lock.Take(folder, error);
  // Both names are recorded because either may be the folder's master. A missing one is no
  // failure: its snapshot says that it does not exist.
  for (const char* name : {"strings.po", "strings.tsv"}) {
    if (!held) break;
    hold.Masters.emplace_back();
    held = FileSnapshotTake((std::filesystem::path(folder) / name).string(), hold.Masters.back(), error);
  }
  if (!held) err << error << "\n";
  return held;
}

// The master written as the folder's strings.po, unless a master changed since it was read; a
// strings.tsv that it was made from goes, so that the folder has one master.
bool MasterStore(const TLanguageMaster& language, const TFolderHold& hold, std::string& error) {
  // The new strings.po must be in place before strings.tsv goes. If this write fails, the folder
  // still has the master it was read from.
  if (!PoMasterWrite(language.Master, language.PoPath, error, hold.Masters)) return false;
  std::error_code failure;
  // The overload with an error code reports through its result instead of throwing. It gives false
  // for a file that is already gone too, so that also ends in the message below, with strings.po
  // written by then.
  if (!language.TsvPath.empty() && !std::filesystem::remove(language.TsvPath, failure)) {
    error = language.TsvPath + ": cannot be removed after writing " + language.PoPath;
    return false;
  }
  return true;
}

// Serves po export, po template and xliff export. A missing reference is a usage error; a load or
// write that fails is a data error. The folder is not held here, and PoMasterWrite gets no
// snapshots to compare, unlike in MasterStore.
int ExportRun(const TExchangeOptions& options, bool asTemplate, bool xliff, std::ostream& err) {
  // A template has no language folder to look beside, so its reference comes from the options
  // alone; the template command fills in the default before this runs.
  const std::string reference = asTemplate ? options.Reference : ReferenceFind(options, err);
  if (reference.empty()) return LctoolExitUsage;
  TDiagnostics diagnostics;
  TLanguageMaster language;
  // The empty folder name asks for a master made from the reference only, which is what a template
  // is.
  const bool sound = LanguageMasterLoad(asTemplate ? std::string() : options.Folder, reference, language, diagnostics);
  // Printed before the result is tested, so that warnings show on a successful export as well.
  DiagnosticsPrint(diagnostics, err);
  if (!sound) return LctoolExitData;
  std::string error;
  const bool written = xliff ? TextFileWrite(options.File, XliffText(language), error)
                             : PoMasterWrite(language.Master, options.File, error);
  if (!written) {
    err << error << "\n";
    return LctoolExitData;
  }
  return 0;
}

// Loading does the whole update: LanguageMasterLoad brings the master up to the reference, and
// what is left is to store it and count its messages.
int UpdateRun(const TExchangeOptions& options, std::ostream& out, std::ostream& err) {
  const std::string reference = ReferenceFind(options, err);
  if (reference.empty()) return LctoolExitUsage;
  TFolderHold hold;
  // Must come before LanguageMasterLoad: a snapshot taken after the read would miss a change made
  // in between.
  if (!FolderHoldTake(options.Folder, hold, err)) return LctoolExitData;
  TDiagnostics diagnostics;
  TLanguageMaster language;
  const bool sound = LanguageMasterLoad(options.Folder, reference, language, diagnostics);
  DiagnosticsPrint(diagnostics, err);
  std::string error;
  // An unsound load leaves the error empty, its reasons having been printed as diagnostics; only
  // MasterStore fills it.
  if (!sound || !MasterStore(language, hold, error)) {
    if (!error.empty()) err << error << "\n";
    return LctoolExitData;
  }
  std::size_t translated = 0, fuzzy = 0, untranslated = 0, obsolete = 0;
  // Each message counts once, and the first test that holds decides: an obsolete message is
  // obsolete even if fuzzy, and a fuzzy one with no translation is untranslated. Only what passes
  // all three tests counts as translated.
  for (const TPoMessage& message : language.Master.Messages)
    ++(message.Obsolete ? obsolete : message.Translation.empty() ? untranslated : message.Fuzzy ? fuzzy : translated);
  // TsvPath still holds the name after MasterStore has removed the file, and here it tells that
  // the master came from it.
  out << language.PoPath << ": " << translated << " translated, " << fuzzy << " fuzzy, " << untranslated
      << " untranslated, " << obsolete << " obsolete"
      << (language.TsvPath.empty() ? std::string() : " (made from " + language.TsvPath + ", now removed)") << "\n";
  return 0;
}

// Reads the file, loads the folder's master, merges the one into the other and stores the result
// only if every step was sound. Diagnostics from all steps are gathered and printed together near
// the end, so a single run shows the faults of both the file and the folder.
int ImportRun(const TExchangeOptions& options, bool xliff, std::ostream& out, std::ostream& err) {
  const std::string reference = ReferenceFind(options, err);
  if (reference.empty()) return LctoolExitUsage;
  TFolderHold hold;
  if (!FolderHoldTake(options.Folder, hold, err)) return LctoolExitData;
  TDiagnostics diagnostics;
  TImportedFile file;
  bool sound = false;
  if (xliff) {
    // When the file cannot be read, sound stays false and file stays empty, so the merge below is
    // skipped.
    if (const auto text = FileTextRead(options.File, diagnostics))
      sound = XliffRead(*text, options.File, file, diagnostics);
  } else {
    sound = PoFileRead(options.File, file, diagnostics);
  }
  TLanguageMaster language;
  // Loaded even when the import file was faulty, so that the folder's own faults are reported in
  // the same run.
  const bool loaded = LanguageMasterLoad(options.Folder, reference, language, diagnostics);
  TImportSummary summary;
  // A file with refused units is still merged, for the faults and figures of its other units.
  const bool read = sound || !file.Messages.empty() || file.Refused != 0;
  // The old value of sound stands last so that it cannot keep ImportMerge from running. With 40
  // good messages and 2 refused units, sound is false but read is true: the merge runs and fills
  // the summary, then sound ends false and nothing is stored.
  sound = loaded && read && ImportMerge(language, file, summary, diagnostics, options.Strict) && sound;
  std::string error;
  // The test of sound comes first, so a refused import never reaches the disk.
  sound = sound && MasterStore(language, hold, error);
  DiagnosticsPrint(diagnostics, err);
  if (!error.empty()) err << error << "\n";
  // The summary is printed on failure too, when the load may have left PoPath empty; the usual
  // name then stands in for it.
  const std::string poPath =
      language.PoPath.empty() ? (std::filesystem::path(options.Folder) / "strings.po").string() : language.PoPath;
  (sound ? out : err) << ImportSummaryText(summary, options.File, poPath, sound) << "\n";
  // Follows the same flag as the summary, which goes to standard output on success and to the
  // error stream otherwise.
  return sound ? 0 : LctoolExitData;
}

}  // namespace

// Declares the commands without running any: each callback only stores a function in run, for the
// caller to call after parsing. The callbacks hold run by reference, so it must outlive the parse.
void ExchangeCommandsAdd(CLI::App& app, TLctoolCommandRun& run) {
  // Shared ownership keeps the options alive after this function returns. CLI11 writes into their
  // fields while parsing, and the callbacks and stored functions hold copies of the pointer.
  const auto options = std::make_shared<TExchangeOptions>();
  // Capturing the pointer by reference is enough for this helper and the next, which are called
  // only within this function; the callbacks copy it instead.
  const auto referenceOption = [&options](CLI::App& command, const char* help) {
    return command.add_option("--reference", options->Reference, help)->check(CLI::ExistingDirectory);
  };
  const char* const referenceHelp = "the source language's folder (default: the 0409 beside the language folder)";
  const auto folderOption = [&options](CLI::App& command, const char* help) {
    command.add_option("folder", options->Folder, help)->required()->check(CLI::ExistingDirectory);
  };

  CLI::App* po = app.add_subcommand(
      "po", "The PO master <folder>/strings.po, for PO editors and translation platforms (GNU gettext format).");
  // Exactly one subcommand must be given, so the po commands can bind their arguments to the same
  // fields without mixing.
  po->require_subcommand(1);
  CLI::App* poExport = po->add_subcommand(
      "export",
      "Write the folder's master brought up to the current source texts (as po update would) to another file.");
  folderOption(*poExport, "the language folder, such as resources/0404");
  referenceOption(*poExport, referenceHelp);
  poExport->add_option("-o,--output", options->File, "the PO file to write (- for standard output)")->required();
  poExport->callback([&run, options] {
    run = [options](std::ostream&, std::ostream& err) { return ExportRun(*options, false, false, err); };
  });

  CLI::App* poTemplate =
      po->add_subcommand("template", "Write the template (POT) of the source texts, for a new language.");
  referenceOption(*poTemplate, "the source language's folder (default: resources/0409)");
  poTemplate->add_option("-o,--output", options->File, "the POT file to write (- for standard output)")->required();
  poTemplate->callback([&run, options] {
    // The default can be set only here, after parsing, when an empty value means that the option
    // was absent. Without it ExportRun would return the usage error, as it does not search for a
    // template's reference.
    if (options->Reference.empty()) options->Reference = std::string("resources/") + ReferenceCode;
    run = [options](std::ostream&, std::ostream& err) { return ExportRun(*options, true, false, err); };
  });

  CLI::App* poUpdate = po->add_subcommand(
      "update",
      "Bring <folder>/strings.po up to the current source texts: a changed source makes its message fuzzy with the "
      "old msgid as #| msgid, a text point renamed under its identifier keeps its translation as fuzzy with the old "
      "one as #| msgctxt, a new string gets the translation of an identical English text as a fuzzy suggestion or "
      "arrives empty, a removed one becomes obsolete (#~); flags and comments stay. A folder with a strings.tsv only "
      "gets its master made from it.");
  folderOption(*poUpdate, "the language folder, such as resources/0404");
  referenceOption(*poUpdate, referenceHelp);
  poUpdate->callback([&run, options] {
    run = [options](std::ostream& out, std::ostream& err) { return UpdateRun(*options, out, err); };
  });

  CLI::App* poImport = po->add_subcommand(
      "import",
      "Merge a PO file into <folder>/strings.po: translated messages replace, fuzzy ones (or ones made from another "
      "source) are kept as fuzzy, empty ones leave the folder's translation; one whose text point (or identifier) "
      "the reference no longer has is a warning, and its translation is kept as obsolete (#~) to come back with "
      "the string. Ends with a summary line; nothing is written on an error.");
  poImport->add_option("file", options->File, "the PO file")->required()->check(CLI::ExistingFile);
  folderOption(*poImport, "the language folder whose strings.po receives the translations");
  referenceOption(*poImport, referenceHelp);
  const char* const strictHelp = "refuse the whole file when a string of it is no longer in the reference";
  poImport->add_flag("--strict", options->Strict, strictHelp);
  poImport->callback([&run, options] {
    run = [options](std::ostream& out, std::ostream& err) { return ImportRun(*options, false, out, err); };
  });

  // Derive works on two language folders, so it has its own options rather than the shared ones.
  const auto derive = std::make_shared<TDeriveOptions>();
  CLI::App* poDerive = po->add_subcommand(
      "derive",
      "Make a Chinese language folder of another region from one with a PO master, such as resources/0804 from "
      "resources/0404: every translated message converted with OpenCC (Taiwan to the Mainland with its phrases, to "
      "Hong Kong, and back) and flagged derived:<code> until a reviewer removes the flag; locale.toml written where "
      "the folder has none. Derived messages are packed, and check, status and review count them.");
  poDerive->add_option("from", derive->From, "the language folder to convert, such as resources/0404")
      ->required()
      ->check(CLI::ExistingDirectory);
  // Not checked for existence, unlike the folder to convert, because without --update this one may
  // still have to be made.
  poDerive->add_option("new", derive->To, "the new language folder, named by its code, such as resources/0804")
      ->required();
  // Added directly because referenceOption binds to the shared options, which PoDeriveRun does not
  // get.
  poDerive->add_option("--reference", derive->Reference, referenceHelp)->check(CLI::ExistingDirectory);
  poDerive->add_flag("--update", derive->Update,
                     "the new folder has a master already: convert again only its messages still flagged derived, "
                     "keep the reviewed ones");
  poDerive->callback([&run, derive] {
    run = [derive](std::ostream& out, std::ostream& err) { return PoDeriveRun(*derive, out, err); };
  });

  CLI::App* xliff = app.add_subcommand("xliff", "XLIFF 1.2 files for CAT tools.");
  xliff->require_subcommand(1);
  CLI::App* xliffExport = xliff->add_subcommand(
      "export",
      "Write one trans-unit per string: id the identifier, resname the text point, source and target with its "
      "state (fuzzy: needs-review-translation).");
  folderOption(*xliffExport, "the language folder, such as resources/0404");
  referenceOption(*xliffExport, referenceHelp);
  xliffExport->add_option("-o,--output", options->File, "the XLIFF file to write (- for standard output)")->required();
  xliffExport->callback([&run, options] {
    // The same run as po export; the last flag makes it write XliffText instead of a PO master.
    run = [options](std::ostream&, std::ostream& err) { return ExportRun(*options, false, true, err); };
  });

  CLI::App* xliffImport = xliff->add_subcommand(
      "import",
      "Merge an XLIFF file into <folder>/strings.po, as po import does (a unit whose string the reference no longer "
      "has is kept as obsolete); needs-review and other unfinished states are fuzzy.");
  xliffImport->add_option("file", options->File, "the XLIFF file")->required()->check(CLI::ExistingFile);
  folderOption(*xliffImport, "the language folder whose strings.po receives the translations");
  referenceOption(*xliffImport, referenceHelp);
  xliffImport->add_flag("--strict", options->Strict, strictHelp);
  xliffImport->callback([&run, options] {
    // Only the reader differs from po import; the hold, merge, store and summary are the same
    // code.
    run = [options](std::ostream& out, std::ostream& err) { return ImportRun(*options, true, out, err); };
  });
}
