// Little-endian integers out of a stream, one read each, however many bytes arrive.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "stream/Stream.h"

// Decodes a little-endian integer from bytes known to be there.
template <typename T>
T LittleEndianDecode(const std::uint8_t* bytes) {
  static_assert(std::is_integral_v<T>);
  if constexpr (std::endian::native == std::endian::little) {
    // The bytes are the value's own: one copy, where the loop below costs a 64-bit shift a byte.
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
  }
  std::make_unsigned_t<T> value = 0;
  for (std::size_t index = 0; index < sizeof(T); ++index)
    value |= static_cast<std::make_unsigned_t<T>>(bytes[index]) << (8 * index);
  return static_cast<T>(value);
}

// Reads sizeof(T) bytes and puts the bytes that arrived into `value` as its low-order bytes; the
// other bytes of `value` keep what they held. Returns the number of bytes that arrived; negative,
// with `value` unchanged, when the stream fails.
template <typename T>
std::int64_t StreamValueRead(TStream& stream, T& value) {
  static_assert(std::is_unsigned_v<T>);
  std::uint8_t bytes[sizeof(T)] = {};
  std::int64_t delivered = stream.Read(bytes, sizeof(T));
  if (delivered == static_cast<std::int64_t>(sizeof(T))) {
    value = LittleEndianDecode<T>(bytes);
    return delivered;
  }
  for (std::int64_t index = 0; index < delivered; ++index) {
    const unsigned shift = 8u * static_cast<unsigned>(index);
    value = static_cast<T>((value & ~(static_cast<T>(0xFF) << shift)) | (static_cast<T>(bytes[index]) << shift));
  }
  return delivered;
}
