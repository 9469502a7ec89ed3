// The length-prefixed UTF-16 string shared by all three data formats.
#pragma once

#include <string>

#include "Stream.h"

// Reads a signed 64-bit little-endian byte length, then that many bytes of UTF-16LE code units.
// Yields the empty string, without reporting it, when fewer than 8 bytes remain (nothing is
// consumed), or when the length is odd, negative or larger than what remains (the length has
// been consumed, nothing after it). Nothing is allocated for a refused length.
std::u16string StreamStringRead(TStream& stream);
