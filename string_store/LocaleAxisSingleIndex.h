// An index beside the store's list that finds, without walking, the nodes that the list's walks
// find: the distinct text point keys in list order, each with the first and last node of its run
// of equal keys, with a hash of them, and a hash of the first node of each identifier.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "string_store/LocaleAxisSingleClassHeaders.h"

class TLocaleAxisSingleIndex {
 public:
  // Equal keys stand together in the sorted list: First and Last bound the run.
  struct TKeyRun {
    TMemoryNodeLink First;
    TMemoryNodeLink Last;
  };

  // Indexes the list from its head node (whose empty key opens the first run), which links
  // `nodes` entry nodes. Raises std::bad_alloc when memory runs out, leaving the index invalid.
  void Build(TMemoryNodeLink head, std::size_t nodes);
  // Forgets everything: the index is invalid until the next Build.
  void Clear();
  bool Valid() const { return IsValid; }

  // Follows a node that was just linked into the list, wherever it landed. Raises std::bad_alloc,
  // after which the caller must Clear.
  void NodeLinked(TMemoryNodeLink node);

  std::size_t RunCount() const { return Order.size(); }
  // The runs in key order.
  const TKeyRun& Run(std::size_t position) const { return *Order[position]; }
  // The position of the first run whose key is not less than `key`; RunCount() when none is.
  std::size_t RunLowerBound(std::u16string_view key) const;
  // The run whose key equals `key`; null when there is none.
  const TKeyRun* RunFind(std::u16string_view key) const;
  // The first node in list order that carries this identifier; null when none does or for 0.
  TMemoryNodeLink IdentifierFind(std::uint32_t id) const;

 private:
  struct TKeySlot {
    std::uint32_t Hash;
    TKeyRun* Run;  // null: empty slot
  };
  struct TIdentifierSlot {
    std::uint32_t ID;  // 0: empty slot, since identifier 0 is never looked up
    TMemoryNodeLink Node;
  };
  // Where a node stands among the nodes of its key.
  enum class TPlace { BeforeEqualKeys, AfterEqualKeys };

  static std::u16string_view RunKey(const TKeyRun& run);
  TKeyRun* RunFindMutable(std::u16string_view key);
  void KeySlotsGrow();
  void KeySlotAdd(std::uint32_t hash, TKeyRun* run);
  void IdentifierSlotsGrow();
  // Keeps the first node in list order for the node's identifier.
  void IdentifierFollow(TMemoryNodeLink node, TPlace place);

  // The runs where they stay put, so that the hash can point at them, and in key order, so that a
  // new key between two others costs a move of pointers rather than a walk.
  std::deque<TKeyRun> Runs;
  std::vector<TKeyRun*> Order;
  std::vector<TKeySlot> KeySlots;  // a power of two, at most half full
  std::vector<TIdentifierSlot> IdentifierSlots;
  std::size_t IdentifierCount = 0;
  bool IsValid = false;
};

// The hash of a text point key, shared by the index and its lookups.
std::uint32_t TextPointKeyHash(std::u16string_view key);
