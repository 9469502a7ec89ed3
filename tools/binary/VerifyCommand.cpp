/*
 * Implements the verify subcommand, which checks a library file against the digest inside it.
 * VerifyRun opens the file, extracts its resources without loading the library, and lets
 * LibraryVerify compare them. Each stage that fails prints one line with the file name and ends
 * with the data exit code; differing resources are all listed before the command fails.
 */
#include "tools/binary/BinaryCommands.h"

#include "stream/FileStream.h"
#include "tools/binary/LibraryResources.h"
#include "tools/binary/LibraryVerify.h"
#include "tools/common/Diagnostic.h"

namespace {

struct TVerifyOptions {
  std::string File;
};

int VerifyRun(const TVerifyOptions& options, std::ostream& out, std::ostream& err) {
  TFileStream stream(options.File);
  if (!stream.Opened()) {
    err << options.File << ": cannot be read: cannot open file\n";
    return LctoolExitData;
  }
  std::string error;
  const std::optional<std::vector<TResourceData>> resources = LibraryResourcesRead(stream, error);
  if (!resources) {
    err << options.File << ": " << error << "\n";
    return LctoolExitData;
  }
  const TLibraryVerifyResult result = LibraryVerify(*resources);
  // Has to come before the count: after a digest error there are no findings, and the code below
  // would report success for 0 resources.
  if (!result.DigestError.empty()) {
    err << options.File << ": " << result.DigestError << "\n";
    return LctoolExitData;
  }
  std::size_t differing = 0;
  for (const TResourceVerifyFinding& found : result.Resources) {
    if (found.State == TResourceVerifyState::Matches) continue;
    err << options.File << ": " << found.Name << ": " << found.Text << "\n";
    ++differing;
  }
  // The total counts findings, so a resource that is missing from the file or not in the digest is
  // part of it.
  if (differing != 0) {
    err << options.File << ": " << differing << " of " << result.Resources.size()
        << " data resources differ from the digest\n";
    return LctoolExitData;
  }
  out << options.File << ": " << result.Resources.size() << " data resources match their digest\n";
  return 0;
}

}  // namespace

void VerifyCommandAdd(CLI::App& app, TLctoolCommandRun& run) {
  // Held by shared pointer because parsing fills it after this function has returned.
  auto options = std::make_shared<TVerifyOptions>();
  CLI::App* verify = app.add_subcommand(
      "verify",
      "Check every data resource of a library file (a Windows DLL or the development build's shared library) "
      "against the digest that lctool pack embedded; name each one that differs on standard error.");
  // CLI11 rejects a path that is not an existing file while parsing. VerifyRun still tests the
  // opening, which can fail for an existing file, for example for lack of permission.
  verify->add_option("library", options->File, "the library file")->required()->check(CLI::ExistingFile);
  LctoolCommandRunSet(*verify, run, options, VerifyRun);
}
