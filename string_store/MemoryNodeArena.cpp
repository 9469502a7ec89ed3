#include "string_store/MemoryNodeArena.h"

#include <algorithm>
#include <limits>
#include <new>

#include "base/MemoryBlock.h"

namespace {

// The first block fits a small language; each further block doubles what the arena holds, so a
// load of n records makes about log n allocations.
constexpr std::size_t FirstBlockNodes = 256;

}  // namespace

TMemoryNodeArena::~TMemoryNodeArena() { Clear(); }

TMemoryNodeLink TMemoryNodeArena::NodeCreate() {
  if (Blocks.Empty() || Blocks.Back().Used == Blocks.Back().Capacity) {
    // The table grows first, so that a failed block allocation leaves nothing behind.
    if (!Blocks.Reserve(Blocks.Size() + 1)) return nullptr;
    const std::size_t capacity = std::max(FirstBlockNodes, Capacity);
    if (capacity > std::numeric_limits<std::size_t>::max() / sizeof(TMemoryNode)) return nullptr;
    auto* bytes = static_cast<unsigned char*>(MemoryBlockGet(capacity * sizeof(TMemoryNode)));
    if (bytes == nullptr) return nullptr;
    (void)Blocks.Append({bytes, capacity, 0});
    Capacity += capacity;
  }
  TBlock& block = Blocks.Back();
  auto* node = new (block.Bytes + block.Used * sizeof(TMemoryNode)) TMemoryNode();
  ++block.Used;
  ++Count;
  return node;
}

void TMemoryNodeArena::Clear() {
  for (TBlock& block : Blocks) {
    for (std::size_t index = 0; index < block.Used; ++index)
      reinterpret_cast<TMemoryNode*>(block.Bytes + index * sizeof(TMemoryNode))->~TMemoryNode();
    MemoryBlockFree(block.Bytes);
  }
  Blocks.Clear();
  Count = 0;
  Capacity = 0;
}
