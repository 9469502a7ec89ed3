// Guarded memory on Windows: VirtualAlloc and VirtualProtect.
#include "platform/GuardedMemory.h"

#include <windows.h>

namespace {

// Places a buffer at the end of whole pages and follows it with one inaccessible page. Allocation
// and release derive the same layout from the size, so both must be given the same one.
std::size_t PageSize() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
}

std::size_t DataPages(std::size_t size) { return (size + PageSize() - 1) / PageSize(); }

}  // namespace

std::uint8_t* GuardedBytesAllocate(std::size_t size) {
  const std::size_t dataBytes = DataPages(size) * PageSize();
  void* block = VirtualAlloc(nullptr, dataBytes + PageSize(), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (block == nullptr) return nullptr;
  auto* base = static_cast<std::uint8_t*>(block);
  DWORD previous = 0;
  if (!VirtualProtect(base + dataBytes, PageSize(), PAGE_NOACCESS, &previous)) {
    VirtualFree(block, 0, MEM_RELEASE);
    return nullptr;
  }
  // With 4096-byte pages, size 5000 takes 8192 data bytes and starts at base + 3192.
  return base + dataBytes - size;
}

void GuardedBytesFree(std::uint8_t* bytes, std::size_t size) {
  if (bytes == nullptr) return;
  const std::size_t dataBytes = DataPages(size) * PageSize();
  // MEM_RELEASE needs the original base address and size 0.
  VirtualFree(bytes + size - dataBytes, 0, MEM_RELEASE);
}
