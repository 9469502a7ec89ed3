// Fuzzes the host kit's library check (include/lclib_verify.c, over bytes in memory) with resource
// tables made from the input (see PeResourceGenerator.h). The bytes lie on the heap at exactly
// their size, so that a read beside them is caught; the report must be whole whatever the answer
// (a known result, zero-terminated texts, at most LclibVerifyResourcesMax resources of known
// states), and a table that no bend touched must match its digest.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fuzz/PeResourceGenerator.h"
#include "include/lclib_verify.h"

namespace {

bool Terminated(const char* text, std::size_t size) { return std::memchr(text, '\0', size) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TFuzzInput input(data, size);
  const TPeGenerated made = TPeGenerator(input).Generate();
  const std::size_t fileSize = made.Bytes.size();
  const std::unique_ptr<unsigned char[]> bytes(new unsigned char[fileSize == 0 ? 1 : fileSize]);
  std::memcpy(bytes.get(), made.Bytes.data(), fileSize);
  TLclibVerifyReport report;
  std::memset(&report, 0xA5, sizeof report);
  const int result = LclibLibraryBytesVerify(bytes.get(), static_cast<unsigned long>(fileSize), &report);
  if (result != report.Result || result < LclibVerifyMatches || result > LclibVerifyFileDamaged) std::abort();
  if (!Terminated(report.Text, sizeof report.Text)) std::abort();
  if (report.ResourceCount < 0 || report.ResourceCount > LclibVerifyResourcesMax) std::abort();
  for (int index = 0; index < report.ResourceCount; ++index) {
    const TLclibVerifyResource& resource = report.Resources[index];
    if (!Terminated(resource.Name, sizeof resource.Name)) std::abort();
    if (resource.State < LclibResourceMatches || resource.State > LclibResourceNotCovered) std::abort();
  }
  // A refusal says why; a match has nothing to say.
  if ((result == LclibVerifyMatches) != (report.Text[0] == '\0')) std::abort();
  if (made.Whole && result != LclibVerifyMatches) std::abort();
  return 0;
}
