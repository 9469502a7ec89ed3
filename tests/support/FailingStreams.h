// Memory streams that fail as a failing medium does, with a negative read count: from a byte
// offset on, or at the N-th read; and streams that deliver less than they hold, as a file that
// shrinks or a medium that delivers in parts does.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "stream/MemoryStream.h"

// Any read that would deliver a byte at or after `failFrom` fails.
class TStreamFailingAtOffset : public TMemoryStream {
 public:
  TStreamFailingAtOffset(std::vector<std::uint8_t> bytes, std::int64_t failFrom)
      : TMemoryStream(std::move(bytes)), FailFrom(failFrom) {}

  std::int64_t Read(void* buffer, std::int64_t count) override {
    if (std::min(Position() + count, Size()) > FailFrom) return -1;
    return TMemoryStream::Read(buffer, count);
  }

 private:
  std::int64_t FailFrom;
};

// The `failingRead`-th read (counted from 1) fails; 0 never fails. Counts its reads, so that a
// first run can learn how many reads an operation makes.
class TStreamFailingAtRead : public TMemoryStream {
 public:
  TStreamFailingAtRead(std::vector<std::uint8_t> bytes, int failingRead)
      : TMemoryStream(std::move(bytes)), FailingRead(failingRead) {}

  std::int64_t Read(void* buffer, std::int64_t count) override {
    if (++Reads == FailingRead) return -1;
    return TMemoryStream::Read(buffer, count);
  }

  int Reads = 0;

 private:
  int FailingRead;
};

// Each read delivers at most `limit` bytes, whatever is asked and however many remain.
class TStreamShortReads : public TMemoryStream {
 public:
  TStreamShortReads(std::vector<std::uint8_t> bytes, std::int64_t limit)
      : TMemoryStream(std::move(bytes)), Limit(limit) {}

  std::int64_t Read(void* buffer, std::int64_t count) override {
    return TMemoryStream::Read(buffer, std::min(count, Limit));
  }

 private:
  std::int64_t Limit;
};
