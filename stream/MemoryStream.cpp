#include "stream/MemoryStream.h"

#include <algorithm>
#include <cstring>

#include "stream/StreamError.h"

TMemoryStream::TMemoryStream(std::vector<std::uint8_t> bytes) : Owned(std::move(bytes)), Bytes(Owned) {}

TMemoryStream::TMemoryStream(std::span<const std::uint8_t> view) : Bytes(view) {}

std::int64_t TMemoryStream::Size() const { return static_cast<std::int64_t>(Bytes.size()); }

std::int64_t TMemoryStream::Position() const { return Offset; }

void TMemoryStream::Seek(std::int64_t position) {
  if (position < 0) throw TStreamError("stream position before the start");
  Offset = position;
}

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
  std::int64_t available = std::max<std::int64_t>(0, Size() - Offset);
  std::int64_t delivered = std::clamp<std::int64_t>(count, 0, available);
  if (delivered > 0) std::memcpy(buffer, Bytes.data() + Offset, static_cast<std::size_t>(delivered));
  Offset += delivered;
  return delivered;
}
