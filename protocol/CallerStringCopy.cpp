#include "protocol/CallerStringCopy.h"

#include <cstring>

#include "protocol/HostRecordAccess.h"

void CallerStringCopy(const std::uint8_t* BufferField, std::uint8_t* SizeField, std::u16string_view Text) {
  const std::uint32_t needed = static_cast<std::uint32_t>(Text.size() * 2);
  const std::uint32_t capacity = HostFieldRead(SizeField, 0);
  if (needed > capacity) {
    HostFieldWrite(SizeField, 0, needed);
    return;
  }
  void* buffer = HostAddressToPointer(HostFieldRead(BufferField, 0));
  if (buffer == nullptr) return;
  HostFieldWrite(SizeField, 0, needed);
  // The host is little-endian, like the code units in memory.
  if (needed != 0) std::memcpy(buffer, Text.data(), needed);
}
