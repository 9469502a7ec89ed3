#include "protocol/CallerStringCopy.h"

#include <cstring>

#include "protocol/HostRecordAccess.h"

void CallerStringCopy(const std::uint8_t* BufferField, std::uint8_t* SizeField, std::u16string_view Text) {
  // The host is little-endian, like the code units in memory.
  CallerStringCopy(BufferField, SizeField, reinterpret_cast<const std::uint8_t*>(Text.data()), Text.size() * 2);
}

void CallerStringCopy(const std::uint8_t* BufferField, std::uint8_t* SizeField, const std::uint8_t* Units,
                      std::size_t ByteCount) {
  const std::uint32_t needed = static_cast<std::uint32_t>(ByteCount);
  const std::uint32_t capacity = HostFieldRead(SizeField, 0);
  if (needed > capacity) {
    HostFieldWrite(SizeField, 0, needed);
    return;
  }
  void* buffer = HostAddressToPointer(HostFieldRead(BufferField, 0));
  if (buffer == nullptr) return;
  HostFieldWrite(SizeField, 0, needed);
  if (needed != 0) std::memcpy(buffer, Units, needed);
}
