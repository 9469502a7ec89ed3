// Reading and writing single fields of a host record: byte copies, so that alignment never matters
// and no byte outside the field is touched.
#pragma once

#include <cstdint>
#include <cstring>

#include "include/lclib.h"

inline std::uint32_t HostFieldRead(const std::uint8_t* record, std::size_t offset) {
  std::uint32_t value;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

inline void HostFieldWrite(std::uint8_t* record, std::size_t offset, std::uint32_t value) {
  std::memcpy(record + offset, &value, sizeof value);
}

inline void* HostAddressToPointer(TLocaleDLLAddress address) {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(address));
}
