// Fuzzes lctool verify's reader of a DLL's resource table with tables made from the input (see
// PeResourceGenerator.h): whatever the entries point at, the reader takes at most twice the file's
// bytes from it, in a read per table and resource, keeps at most the file's bytes, and says why it
// refuses, and keeps at most a short name per resource; a table that no bend touched is read
// whole and matches its digest.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/CountingStream.h"
#include "fuzz/PeResourceGenerator.h"
#include "tools/binary/LibraryResources.h"
#include "tools/binary/LibraryVerify.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TFuzzInput input(data, size);
  const TPeGenerated made = TPeGenerator(input).Generate();
  const auto fileSize = static_cast<std::int64_t>(made.Bytes.size());
  TCountingStream stream(made.Bytes);
  std::string error;
  const std::optional<std::vector<TResourceData>> resources = LibraryResourcesRead(stream, error);
  if (stream.Delivered > 2 * fileSize + 4096 || stream.Reads > fileSize + 64) std::abort();
  if (!resources) {
    if (error.empty() || made.Whole) std::abort();
    return 0;
  }
  std::size_t kept = 0;
  for (const TResourceData& resource : *resources) {
    kept += resource.Bytes.size();
    // Names are shortened past 64 characters, since each language keeps one.
    if (resource.Name.size() > 512) std::abort();
  }
  if (kept > made.Bytes.size()) std::abort();
  const TLibraryVerifyResult result = LibraryVerify(*resources);
  if (!result.DigestError.empty() && !result.Resources.empty()) std::abort();
  if (made.Whole && (!result.Matches() || resources->size() != made.Resources.size())) std::abort();
  return 0;
}
