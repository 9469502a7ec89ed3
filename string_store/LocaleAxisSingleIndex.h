// An index beside the store's list that finds, without walking, the nodes that the list's walks
// find: the distinct text point keys in list order, each with the first and last node of its run
// of equal keys, with a hash of them, and a hash of the first node of each identifier.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/MemoryArray.h"
#include "string_store/LocaleAxisSingleClassHeaders.h"

class TLocaleAxisSingleIndex {
 public:
  // Equal keys stand together in the sorted list: First and Last bound the run.
  struct TKeyRun {
    TMemoryNodeLink First;
    TMemoryNodeLink Last;
  };

  // Indexes the list from its head node (whose empty key opens the first run), which links
  // `nodes` entry nodes. False, with the index invalid, when memory runs out.
  [[nodiscard]] bool Build(TMemoryNodeLink head, std::size_t nodes);
  // Forgets everything: the index is invalid until the next Build.
  void Clear();
  bool Valid() const { return IsValid; }

  // Follows a node that was just linked into the list, wherever it landed. False when memory runs
  // out, after which the caller must Clear.
  [[nodiscard]] bool NodeLinked(TMemoryNodeLink node);

  std::size_t RunCount() const { return Order.Size(); }
  // The runs in key order.
  const TKeyRun& Run(std::size_t position) const { return Runs[Order[position]]; }
  // The position of the first run whose key is not less than `key`; RunCount() when none is.
  std::size_t RunLowerBound(std::u16string_view key) const;
  // The run whose key equals `key`; null when there is none. Valid until the index changes.
  const TKeyRun* RunFind(std::u16string_view key) const;
  // The first node in list order that carries this identifier; null when none does or for 0.
  TMemoryNodeLink IdentifierFind(std::uint32_t id) const;

 private:
  // Runs are named by their place in Runs, which stays while the array grows.
  using TRunNumber = std::uint32_t;
  static constexpr TRunNumber RunNone = ~TRunNumber{0};
  struct TKeySlot {
    std::uint32_t Hash;
    TRunNumber Run;  // RunNone: empty slot
  };
  struct TIdentifierSlot {
    std::uint32_t ID;  // 0: empty slot, since identifier 0 is never looked up
    TMemoryNodeLink Node;
  };
  // Where a node stands among the nodes of its key.
  enum class TPlace { BeforeEqualKeys, AfterEqualKeys };

  static std::u16string_view RunKey(const TKeyRun& run);
  TRunNumber RunNumberFind(std::u16string_view key) const;
  [[nodiscard]] bool KeySlotsGrow();
  void KeySlotAdd(std::uint32_t hash, TRunNumber run);
  [[nodiscard]] bool IdentifierSlotsGrow();
  // Keeps the first node in list order for the node's identifier; false when memory runs out.
  [[nodiscard]] bool IdentifierFollow(TMemoryNodeLink node, TPlace place);

  // The runs in the order they were made, so that the hash can name them, and in key order, so
  // that a new key between two others costs a move of numbers rather than a walk.
  TMemoryArray<TKeyRun> Runs;
  TMemoryArray<TRunNumber> Order;
  TMemoryArray<TKeySlot> KeySlots;  // a power of two, at most half full
  TMemoryArray<TIdentifierSlot> IdentifierSlots;
  std::size_t IdentifierCount = 0;
  bool IsValid = false;
};

// The hash of a text point key, shared by the index and its lookups.
std::uint32_t TextPointKeyHash(std::u16string_view key);
