// Fuzzes the locale description loader, from the start of the data and from a position inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "locale_info/LocaleInfoClass.h"
#include "stream/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
  TLocaleInfo info;
  // A memory stream never fails, so every load must succeed and leave the stream inside the data.
  if (!info.LoadFromStream(stream) || !info.LoadedFromStream() || stream.Position() > stream.Size()) std::abort();

  // Loading again from the first byte's value as a position starts from a reset object.
  stream.Seek(size == 0 ? 0 : data[0] % (size + 1));
  if (!info.LoadFromStream(stream) || !info.LoadedFromResName().empty()) std::abort();
  return 0;
}
