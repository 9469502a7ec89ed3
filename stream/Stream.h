// A seekable byte stream: the only way the readers see resource or file bytes.
#pragma once

#include <cstdint>

class TStream {
 public:
  virtual ~TStream() = default;

  virtual std::int64_t Size() const = 0;
  virtual std::int64_t Position() const = 0;
  // Sets the position, counted from the start; a position past the end is allowed and reads
  // nothing. A negative position raises TStreamError.
  virtual void Seek(std::int64_t position) = 0;
  // Reads up to `count` bytes into `buffer` and returns how many arrived: fewer at the end of the
  // data, never an error for that. Raises TStreamError when the stream itself fails.
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;

  // Size minus position, which is negative when the position lies past the end.
  std::int64_t Remaining() const { return Size() - Position(); }
};
