// Guarded memory on Linux: mmap and mprotect.
#include "platform/GuardedMemory.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

std::size_t PageSize() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

std::size_t DataPages(std::size_t size) { return (size + PageSize() - 1) / PageSize(); }

// Below 4 GiB in a 64-bit process too, where a record's 32-bit address must still reach the bytes.
constexpr int LowMemory = sizeof(void*) > 4 ? MAP_32BIT : 0;

}  // namespace

std::uint8_t* GuardedBytesAllocate(std::size_t size) {
  const std::size_t dataBytes = DataPages(size) * PageSize();
  void* block =
      mmap(nullptr, dataBytes + PageSize(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | LowMemory, -1, 0);
  if (block == MAP_FAILED) return nullptr;
  auto* base = static_cast<std::uint8_t*>(block);
  if (mprotect(base + dataBytes, PageSize(), PROT_NONE) != 0) {
    munmap(block, dataBytes + PageSize());
    return nullptr;
  }
  return base + dataBytes - size;
}

void GuardedBytesFree(std::uint8_t* bytes, std::size_t size) {
  if (bytes == nullptr) return;
  const std::size_t dataBytes = DataPages(size) * PageSize();
  munmap(bytes + size - dataBytes, dataBytes + PageSize());
}
