// Fuzzes lctool verify's reader of library files (a DLL's resource directory, the development
// build's section table and resource array) and the digest over what it finds; the reader's work
// is counted by its stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/CountingStream.h"
#include "tools/binary/LibraryResources.h"
#include "tools/binary/LibraryVerify.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TCountingStream stream(std::vector<std::uint8_t>(data, data + size));
  std::string error;
  const std::optional<std::vector<TResourceData>> resources = LibraryResourcesRead(stream, error);
  // Whatever the tables point at, the reader takes each table and each resource's data once at most.
  const auto fileSize = static_cast<std::int64_t>(size);
  if (stream.Delivered > 2 * fileSize + 4096 || stream.Reads > fileSize + 64) std::abort();
  // A refusal always says why; what is kept lies inside the file, and no two resources share it.
  if (!resources) {
    if (error.empty()) std::abort();
    return 0;
  }
  std::size_t kept = 0;
  std::size_t names = 0;
  for (const TResourceData& resource : *resources) {
    kept += resource.Bytes.size();
    names += resource.Name.size();
  }
  // A DLL's names are shortened past 64 characters, since each of its languages keeps one.
  if (kept > size || names > size + resources->size() * 512) std::abort();
  const TLibraryVerifyResult result = LibraryVerify(*resources);
  if (!result.DigestError.empty() && !result.Resources.empty()) std::abort();
  return 0;
}
