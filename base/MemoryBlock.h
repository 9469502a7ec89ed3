// The library's own memory: exhaustion is a null result that the caller handles, never an error
// raised past it, since the library is built without C++ exceptions.
#pragma once

#include <cstddef>

// `size` bytes aligned for any object, or null when memory runs out. A size of 0 still gives a
// block of its own.
void* MemoryBlockGet(std::size_t size) noexcept;
// Frees a block of MemoryBlockGet; null is accepted.
void MemoryBlockFree(void* block) noexcept;
