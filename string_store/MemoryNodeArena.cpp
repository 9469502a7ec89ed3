#include "string_store/MemoryNodeArena.h"

#include <algorithm>
#include <new>

namespace {

// The first block fits a small language; each further block doubles what the arena holds, so a
// load of n records makes about log n allocations.
constexpr std::size_t FirstBlockNodes = 256;

}  // namespace

TMemoryNodeArena::~TMemoryNodeArena() { Clear(); }

TMemoryNodeLink TMemoryNodeArena::NodeCreate() {
  if (Blocks.empty() || Blocks.back().Used == Blocks.back().Capacity) {
    // The vector grows first, so that a failed block allocation leaves nothing behind.
    Blocks.reserve(Blocks.size() + 1);
    const std::size_t capacity = std::max(FirstBlockNodes, Capacity);
    TBlock added;
    added.Bytes.reset(new unsigned char[capacity * sizeof(TMemoryNode)]);
    added.Capacity = capacity;
    Blocks.push_back(std::move(added));
    Capacity += capacity;
  }
  TBlock& block = Blocks.back();
  auto* node = new (block.Bytes.get() + block.Used * sizeof(TMemoryNode)) TMemoryNode();
  ++block.Used;
  ++Count;
  return node;
}

void TMemoryNodeArena::NodeLastRelease() {
  TBlock& block = Blocks.back();
  --block.Used;
  --Count;
  reinterpret_cast<TMemoryNode*>(block.Bytes.get() + block.Used * sizeof(TMemoryNode))->~TMemoryNode();
}

void TMemoryNodeArena::Clear() {
  for (TBlock& block : Blocks)
    for (std::size_t index = 0; index < block.Used; ++index)
      reinterpret_cast<TMemoryNode*>(block.Bytes.get() + index * sizeof(TMemoryNode))->~TMemoryNode();
  Blocks.clear();
  Count = 0;
  Capacity = 0;
}
