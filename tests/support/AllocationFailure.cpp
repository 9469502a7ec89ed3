// The replaced global allocator of the tests that make memory run out.
#include "tests/support/AllocationFailure.h"

#include <cstdlib>
#include <new>

namespace {

int AllocationsBeforeFailure = -1;  // negative: never fail
TAllocationFailure Failure = TAllocationFailure::Once;
long Allocations = 0;

}  // namespace

void AllocationFailureArm(int allowed, TAllocationFailure failure) {
  Failure = failure;
  AllocationsBeforeFailure = allowed;
}

void AllocationFailureDisarm() { AllocationsBeforeFailure = -1; }

long AllocationCount() { return Allocations; }

void* operator new(std::size_t size) {
  if (AllocationsBeforeFailure == 0) {
    if (Failure == TAllocationFailure::Once) AllocationsBeforeFailure = -1;
    throw std::bad_alloc();
  }
  if (AllocationsBeforeFailure > 0) --AllocationsBeforeFailure;
  ++Allocations;
  if (void* memory = std::malloc(size != 0 ? size : 1)) return memory;
  throw std::bad_alloc();
}

// Arrays and the sorting's buffers ask for memory these ways: they fail alike, and take it from
// the same place.
void* operator new[](std::size_t size) { return operator new(size); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// The replaced operator new takes its memory from malloc, so free is its matching release. Kept
// out of line, so that the compiler never pairs an inlined free() with a new-expression.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete[](void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
