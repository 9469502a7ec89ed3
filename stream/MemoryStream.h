// A read-only stream over bytes in memory.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "stream/Stream.h"

class TMemoryStream : public TStream {
 public:
  // The stream keeps its own copy of the bytes.
  explicit TMemoryStream(std::vector<std::uint8_t> bytes);

  std::int64_t Size() const override;
  std::int64_t Position() const override;
  bool Seek(std::int64_t position) override;
  std::int64_t Read(void* buffer, std::int64_t count) override;

 protected:
  // Reads bytes that someone else keeps alive for the stream's lifetime.
  explicit TMemoryStream(std::span<const std::uint8_t> view);

 private:
  std::vector<std::uint8_t> Owned;
  std::span<const std::uint8_t> Bytes;
  std::int64_t Offset = 0;
};
