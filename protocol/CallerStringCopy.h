// How every string reaches the host: a size field (capacity in, byte length out) and a buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Writes the byte length of `text` into the size field when the text does not fit the capacity
// that the field holds (the buffer is untouched), or when it fits and the buffer field is not null
// (the code units are then copied, without terminator). With a null buffer and enough capacity
// nothing is written.
void CallerStringCopy(const std::uint8_t* BufferField, std::uint8_t* SizeField, std::u16string_view Text);
// The same for a text of `ByteCount` bytes of UTF-16LE code units at `Units`, where it lies.
void CallerStringCopy(const std::uint8_t* BufferField, std::uint8_t* SizeField, const std::uint8_t* Units,
                      std::size_t ByteCount);
