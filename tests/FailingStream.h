// A memory stream whose bytes cannot be read from a given offset on: any read that would deliver
// such a byte raises TStreamError, as a failing medium does.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "stream/MemoryStream.h"
#include "stream/StreamError.h"

class TFailingStream : public TMemoryStream {
 public:
  TFailingStream(std::vector<std::uint8_t> bytes, std::int64_t failFrom)
      : TMemoryStream(std::move(bytes)), FailFrom(failFrom) {}

  std::int64_t Read(void* buffer, std::int64_t count) override {
    if (std::min(Position() + count, Size()) > FailFrom) throw TStreamError("read failed");
    return TMemoryStream::Read(buffer, count);
  }

 private:
  std::int64_t FailFrom;
};
