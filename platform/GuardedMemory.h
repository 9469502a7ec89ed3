// Memory for a test host that ends right before an inaccessible page, so that a write past the
// end of a record or buffer crashes at once instead of going unnoticed.
#pragma once

#include <cstddef>
#include <cstdint>

// `size` bytes whose last byte is followed directly by a page that may not be touched, below 4 GiB
// so that a host record's 32-bit address reaches them. Null when the memory cannot be had.
std::uint8_t* GuardedBytesAllocate(std::size_t size);
void GuardedBytesFree(std::uint8_t* bytes, std::size_t size);
