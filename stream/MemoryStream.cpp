/*
 * Copies out of a span that covers either the stream's own vector or bytes kept alive elsewhere,
 * so reading is the same for both.
 */
#include "stream/MemoryStream.h"

#include <cstring>

// Relies on Owned being declared before Bytes: members are initialised in that order, and the span
// needs the finished vector.
TMemoryStream::TMemoryStream(std::vector<std::uint8_t> bytes) : Owned(std::move(bytes)), Bytes(Owned) {}

TMemoryStream::TMemoryStream(std::span<const std::uint8_t> view) : Bytes(view) {}

std::int64_t TMemoryStream::Size() const { return static_cast<std::int64_t>(Bytes.size()); }

std::int64_t TMemoryStream::Position() const { return Offset; }

bool TMemoryStream::Seek(std::int64_t position) {
  if (position < 0) return false;
  Offset = position;
  return true;
}

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
  const auto size = static_cast<std::int64_t>(Bytes.size());
  if (count <= 0 || Offset >= size) return 0;
  // Subtracting cannot overflow, as Offset is below size here; Offset + count could with a huge
  // count.
  const std::int64_t delivered = count < size - Offset ? count : size - Offset;
  std::memcpy(buffer, Bytes.data() + Offset, static_cast<std::size_t>(delivered));
  Offset += delivered;
  return delivered;
}
