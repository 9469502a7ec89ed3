// The store's nodes, taken from large blocks instead of one allocation each.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "string_store/LocaleAxisSingleClassHeaders.h"

class TMemoryNodeArena {
 public:
  TMemoryNodeArena() = default;
  ~TMemoryNodeArena();
  TMemoryNodeArena(const TMemoryNodeArena&) = delete;
  TMemoryNodeArena& operator=(const TMemoryNodeArena&) = delete;

  // A new node holding the empty entry and no links, valid until Clear. Raises std::bad_alloc
  // when memory runs out; the arena is then as it was.
  TMemoryNodeLink NodeCreate();
  // Returns the node most recently created, which the caller did not link, for the next create.
  void NodeLastRelease();
  // Destroys every node and frees the blocks.
  void Clear();

  std::size_t NodeCount() const { return Count; }

 private:
  struct TBlock {
    std::unique_ptr<unsigned char[]> Bytes;
    std::size_t Capacity = 0;
    std::size_t Used = 0;
  };
  std::vector<TBlock> Blocks;
  std::size_t Count = 0;
  std::size_t Capacity = 0;
};
