// Fuzzes lctool verify's reader of library files (a DLL's resource directory, the development
// build's section table and resource array) and the digest over what it finds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "stream/MemoryStream.h"
#include "tools/binary/LibraryResources.h"
#include "tools/binary/LibraryVerify.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
  std::string error;
  const std::optional<std::vector<TResourceData>> resources = LibraryResourcesRead(stream, error);
  // A refusal always says why; what is read lies inside the file.
  if (!resources) {
    if (error.empty()) std::abort();
    return 0;
  }
  // Entries may share their data, so only each resource alone is bounded by the file.
  for (const TResourceData& resource : *resources)
    if (resource.Bytes.size() > size) std::abort();
  const TLibraryVerifyResult result = LibraryVerify(*resources);
  if (!result.DigestError.empty() && !result.Resources.empty()) std::abort();
  return 0;
}
