/*
 * Turns a language's sources into the binary resources of a locale library, a digest over them and
 * a version script, and registers the subcommand that does so. Parsing fills a shared options
 * object; the run then completes the paths, reads the sources, reports diagnostics and stops if
 * they fail. Everything is built in memory first and handed to one write call at the end, so a
 * failure before that call leaves the output folder untouched.
 */
#include "tools/binary/BinaryCommands.h"

#include <optional>

#include "locale_info/LocaleInfoDataFormat.h"
#include "program_info/ProgramInfoDataFormat.h"
#include "string_store/LocaleStringDataFormat.h"
#include "string_store/LocaleStringIndexFormat.h"
#include "tools/binary/ResourceDigest.h"
#include "tools/binary/VersionRc.h"
#include "tools/checks/SourcesCheck.h"
#include "tools/common/FolderLock.h"
#include "tools/common/OutputFiles.h"

namespace {

struct TPackOptions {
  TSourcePaths Paths;
  std::string Output;
};

int PackRun(const TPackOptions& options, std::ostream&, std::ostream& err) {
  TSourcePaths paths = options.Paths;
  if (!SourcePathsComplete(paths, err)) return LctoolExitUsage;
  TDiagnostics diagnostics;
  const TSources sources = SourcesRead(paths, diagnostics);
  // A build log stays readable at any size: warnings do not stop a pack, and check lists them all.
  DiagnosticsSummaryPrint(diagnostics, PackWarningsShown, err);
  // Tested after the summary is printed, so that a refused pack still shows its errors.
  if (SourcesFail(paths, sources)) return LctoolExitData;
  // Each resource's bytes are held once: the writers, whose field lists are as large as the data,
  // go before the files take the bytes over.
  std::vector<TResourceData> resources;
  {
    // The index is computed from the finished string bytes, so the strings have to be written
    // first.
    const TResourceBytes strings = LocaleStringDataWrite(sources.Strings);
    // Verified sources always give data that the index can cover.
    const std::optional<TResourceBytes> index = LocaleStringIndexWrite(strings.Bytes());
    if (!index) {
      err << "the string data cannot carry its index\n";
      return LctoolExitData;
    }
    resources.push_back({"LOCALEAXISSINGLE", strings.Bytes()});
    resources.push_back({"LOCALEAXISSINGLEINDEX", index->Bytes()});
  }
  resources.push_back({"LOCALEINFO", LocaleInfoDataWrite(sources.Locale).Bytes()});
  resources.push_back({"PROGRAMINFO", ProgramInfoDataWrite(sources.Program).Bytes()});
  // Hashes the bytes in place, so it has to run before the loop below moves them out of the
  // resources.
  std::vector<std::uint8_t> digest = ResourceDigestWrite(resources);
  // Paired with the resources by position: index 0, LOCALEAXISSINGLE, goes to the first name and
  // index 3, PROGRAMINFO, to the last. A resource added above needs its file name at the same
  // position, or the loop reads past this array.
  static const char* const FileNames[] = {"LocaleAxisSingle.bin", "LocaleAxisSingleIndex.bin", "LocaleInfo.bin",
                                          "ProgramInfo.bin"};
  std::vector<TOutputFile> files;
  for (std::size_t index = 0; index < resources.size(); ++index)
    files.emplace_back(FileNames[index], std::move(resources[index].Bytes));
  files.emplace_back("ResourceDigest.bin", std::move(digest));
  files.push_back(OutputTextFile("version.rc", VersionRcWrite(sources.Program, sources.Locale)));
  std::string error;
  if (!FolderFilesWrite(options.Output, files, error)) {
    err << error << "\n";
    return LctoolExitData;
  }
  return 0;
}

}  // namespace

void PackCommandAdd(CLI::App& app, TLctoolCommandRun& run) {
  // Shared, because the parser keeps references to these fields and the run happens after this
  // function has returned.
  auto options = std::make_shared<TPackOptions>();
  CLI::App* pack =
      app.add_subcommand("pack",
                         "Verify the sources and write LocaleAxisSingle.bin with its index "
                         "LocaleAxisSingleIndex.bin, LocaleInfo.bin, ProgramInfo.bin, their digest "
                         "ResourceDigest.bin and version.rc; nothing is written when a source has an "
                         "error. Warnings do not stop it unless --strict is given; it prints every error "
                         "and the first " +
                             std::to_string(PackWarningsShown) + " warnings (lctool check prints them all).");
  SourceOptionsAdd(*pack, options->Paths);
  pack->add_flag("--use-fuzzy", options->Paths.UseFuzzy,
                 "pack the fuzzy translations of a PO master too, as msgfmt --use-fuzzy does");
  pack->add_option("--output", options->Output, "folder that receives the six files")->required();
  LctoolCommandRunSet(*pack, run, options, PackRun);
}
