// A seekable byte stream: the only way the readers see resource or file bytes.
#pragma once

#include <cstdint>

// A stream that fails says so by its results, not by an error raised past the reader: a failed
// seek gives false, a failed read a negative count. Readers stop at the first failure.
class TStream {
 public:
  virtual ~TStream() = default;

  virtual std::int64_t Size() const = 0;
  virtual std::int64_t Position() const = 0;
  // Sets the position, counted from the start; a position past the end is allowed and reads
  // nothing. False, with the position as it was, for a negative position or a failing stream.
  [[nodiscard]] virtual bool Seek(std::int64_t position) = 0;
  // Reads up to `count` bytes into `buffer` and returns how many arrived: fewer at the end of the
  // data, never a failure for that. Negative when the stream itself fails.
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;

  // Size minus position, which is negative when the position lies past the end.
  std::int64_t Remaining() const { return Size() - Position(); }
};
