// A memory stream that counts what a reader takes from it, for harnesses that bound a reader's
// work by the size of its input.
#pragma once

#include <cstdint>
#include <vector>

#include "stream/MemoryStream.h"

class TCountingStream : public TMemoryStream {
 public:
  explicit TCountingStream(std::vector<std::uint8_t> bytes) : TMemoryStream(std::move(bytes)) {}

  std::int64_t Read(void* buffer, std::int64_t count) override {
    ++Reads;
    const std::int64_t delivered = TMemoryStream::Read(buffer, count);
    Delivered += delivered > 0 ? delivered : 0;
    return delivered;
  }

  std::int64_t Reads = 0;
  std::int64_t Delivered = 0;
};
