// Memory streams that fail as a failing medium does, raising TStreamError: from a byte offset
// on, or at the N-th read.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "stream/MemoryStream.h"
#include "stream/StreamError.h"

// Any read that would deliver a byte at or after `failFrom` raises.
class TStreamFailingAtOffset : public TMemoryStream {
 public:
  TStreamFailingAtOffset(std::vector<std::uint8_t> bytes, std::int64_t failFrom)
      : TMemoryStream(std::move(bytes)), FailFrom(failFrom) {}

  std::int64_t Read(void* buffer, std::int64_t count) override {
    if (std::min(Position() + count, Size()) > FailFrom) throw TStreamError("read failed");
    return TMemoryStream::Read(buffer, count);
  }

 private:
  std::int64_t FailFrom;
};

// The `failingRead`-th read (counted from 1) raises; 0 never fails. Counts its reads, so that a
// first run can learn how many reads an operation makes.
class TStreamFailingAtRead : public TMemoryStream {
 public:
  TStreamFailingAtRead(std::vector<std::uint8_t> bytes, int failingRead)
      : TMemoryStream(std::move(bytes)), FailingRead(failingRead) {}

  std::int64_t Read(void* buffer, std::int64_t count) override {
    if (++Reads == FailingRead) throw TStreamError("read failed");
    return TMemoryStream::Read(buffer, count);
  }

  int Reads = 0;

 private:
  int FailingRead;
};
