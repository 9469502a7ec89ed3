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
  auto* target = static_cast<std::uint8_t*>(buffer);
  if (needed >= 4 && needed <= 16) {
    // Most texts are this short: four words that cover the text, overlapping where it is shorter
    // than 16 bytes, copied without a call and without the size classes of a general copy.
    const std::uint32_t half = needed >= 8 ? 8 : 4;
    std::uint32_t words[4];
    std::memcpy(&words[0], Units, 4);
    std::memcpy(&words[1], Units + half - 4, 4);
    std::memcpy(&words[2], Units + needed - half, 4);
    std::memcpy(&words[3], Units + needed - 4, 4);
    std::memcpy(target, &words[0], 4);
    std::memcpy(target + half - 4, &words[1], 4);
    std::memcpy(target + needed - half, &words[2], 4);
    std::memcpy(target + needed - 4, &words[3], 4);
  } else if (needed != 0) {
    std::memcpy(target, Units, needed);
  }
}
