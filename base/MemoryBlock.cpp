// Through the replaceable, non-raising operator new: a test host can make any allocation fail, and
// a locale DLL supplies its own, small one.
#include "base/MemoryBlock.h"

#include <new>

void* MemoryBlockGet(std::size_t size) noexcept { return ::operator new(size, std::nothrow); }

void MemoryBlockFree(void* block) noexcept { ::operator delete(block); }
