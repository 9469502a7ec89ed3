#include "base/RefString.h"

#include <cstring>
#include <limits>
#include <new>

#include "base/MemoryBlock.h"

template <typename TUnit>
void TRefString<TUnit>::Release() noexcept {
  if (IsInline()) return;
  THeader* block = Storage.Block;
  if (block->References.load(std::memory_order_relaxed) == 0) return;
  if (block->References.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  block->~THeader();
  MemoryBlockFree(block);
}

template <typename TUnit>
TUnit* TRefString<TUnit>::UnitsAllocate(std::size_t count) noexcept {
  if (count <= InlineCapacity) {
    Release();
    Length = static_cast<std::uint32_t>(count);
    Storage.Inline[count] = 0;
    return Storage.Inline;
  }
  // The count is checked before it is multiplied: a 64-bit length from the data has been cut to
  // size_t already, but may still be more than the address space holds.
  constexpr std::size_t unitsMax = (std::numeric_limits<std::size_t>::max() - sizeof(THeader)) / sizeof(TUnit) - 1;
  if (count > unitsMax || count > std::numeric_limits<std::uint32_t>::max()) return nullptr;
  void* memory = MemoryBlockGet(sizeof(THeader) + (count + 1) * sizeof(TUnit));
  if (memory == nullptr) return nullptr;
  Release();
  Storage.Block = new (memory) THeader{{1}};
  Length = static_cast<std::uint32_t>(count);
  TUnit* units = Units();
  units[count] = 0;
  return units;
}

template <typename TUnit>
bool TRefString<TUnit>::Assign(TView units) noexcept {
  // Copied into a string of its own first: `units` may be this string's own.
  TRefString copy;
  TUnit* target = copy.UnitsAllocate(units.size());
  if (target == nullptr) return false;
  if (!units.empty()) std::memcpy(target, units.data(), units.size() * sizeof(TUnit));
  Swap(copy);
  return true;
}

template <typename TUnit>
TUnit* TRefString<TUnit>::UnitsWritable() noexcept {
  if (Length == 0) return nullptr;
  if (IsInline()) return Storage.Inline;
  if (Storage.Block->References.load(std::memory_order_acquire) != 1) return nullptr;
  return Units();
}

template <typename TUnit>
void TRefString<TUnit>::Shorten(std::size_t count) noexcept {
  TUnit* units = UnitsWritable();
  if (units == nullptr || count >= Length) return;
  if (!IsInline() && count <= InlineCapacity) {
    // Short enough to move into the string itself.
    TUnit kept[InlineCapacity + 1];
    std::memcpy(kept, units, count * sizeof(TUnit));
    Release();
    std::memcpy(Storage.Inline, kept, count * sizeof(TUnit));
    units = Storage.Inline;
  }
  Length = static_cast<std::uint32_t>(count);
  units[count] = 0;
}

template class TRefString<char16_t>;
template class TRefString<char>;
