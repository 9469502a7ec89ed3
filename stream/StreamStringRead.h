// The length-prefixed UTF-16 string shared by all three data formats.
#pragma once

#include <cstdint>
#include "base/RefString.h"
#include "stream/Stream.h"

// Why a length-prefixed string was read as empty, for the tools that explain damaged data.
enum class TStreamStringRefusal {
  None,       // read as stored (possibly the empty string itself)
  LengthCut,  // fewer than 8 bytes remained for the length; nothing was consumed
  LengthNegative,
  LengthOdd,
  LengthBeyondData,   // more bytes than remain after the length
  LengthBeyondMemory  // more than a 32-bit process can address
};

// Where one string stood and what its reader made of it.
struct TStreamStringField {
  std::int64_t Offset = 0;     // of the length field
  std::int64_t Remaining = 0;  // bytes left at that offset
  std::int64_t Length = 0;     // as stored; 0 when it could not be read
  TStreamStringRefusal Refusal = TStreamStringRefusal::None;
};

// Reads a signed 64-bit little-endian byte length, then that many bytes of UTF-16LE code units.
// Yields the empty string, without reporting it, when fewer than 8 bytes remain (nothing is
// consumed), or when the length is odd, negative or larger than what remains (the length has
// been consumed, nothing after it). Nothing is allocated for a refused length. False, with `text`
// as it was, only when the stream fails or memory runs out.
[[nodiscard]] bool StreamStringRead(TStream& stream, TUnicodeString& text);
// The same, and `field` says where the string stood and why it was refused, if it was.
[[nodiscard]] bool StreamStringRead(TStream& stream, TUnicodeString& text, TStreamStringField& field);
