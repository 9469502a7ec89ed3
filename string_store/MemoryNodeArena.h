// The store's nodes, taken from large blocks instead of one allocation each.
#pragma once

#include <cstddef>

#include "base/MemoryArray.h"
#include "string_store/LocaleAxisSingleClassHeaders.h"

class TMemoryNodeArena {
 public:
  TMemoryNodeArena() = default;
  ~TMemoryNodeArena();
  TMemoryNodeArena(const TMemoryNodeArena&) = delete;
  TMemoryNodeArena& operator=(const TMemoryNodeArena&) = delete;

  // A new node holding the empty entry and no links, valid until Clear. Null when memory runs
  // out; the arena is then as it was.
  TMemoryNodeLink NodeCreate();
  // Destroys every node and frees the blocks.
  void Clear();

  std::size_t NodeCount() const { return Count; }

 private:
  struct TBlock {
    unsigned char* Bytes;
    std::size_t Capacity;
    std::size_t Used;
  };
  TMemoryArray<TBlock> Blocks;
  std::size_t Count = 0;
  std::size_t Capacity = 0;
};
