/*
 * Groups the nodes of a sorted list into runs of equal keys and answers key and identifier lookups
 * from two open-addressing hash tables. Build fills everything in one pass from the head node, and
 * NodeLinked then keeps it current, one freshly linked node at a time. Key lookups go from a hash
 * slot to a run number and on to the run, while RunLowerBound searches the key order by halving.
 * The index holds pointers to nodes and owns none, so it must be cleared when they are freed.
 */
#include "string_store/LocaleAxisSingleIndex.h"

#include <algorithm>

#include "base/TextPointKey.h"

namespace {

constexpr std::size_t SlotsMin = 16;

// Works only for a power of two, which the doubling from SlotsMin keeps: 16 slots give mask 15, so
// hash 35 starts at slot 3.
std::size_t SlotMask(std::size_t slots) { return slots - 1; }

// Slots for this many entries, at most half of them used.
std::size_t SlotsFor(std::size_t entries) {
  // For 20 entries this goes 16, 32, 64, since 32 is still less than 40.
  std::size_t slots = SlotsMin;
  while (slots < 2 * entries) slots *= 2;
  return slots;
}

}  // namespace

// The store's keys are upper-cased already; the hash is the one that the string data's index uses.
std::uint32_t TextPointKeyHash(std::u16string_view key) {
  return TextPointKeyHash(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
}

// The view borrows the first node's string, so no key is stored twice.
std::u16string_view TLocaleAxisSingleIndex::RunKey(const TKeyRun& run) { return run.First->Data.TextPoint; }

void TLocaleAxisSingleIndex::Clear() {
  IsValid = false;
  Runs.Clear();
  Order.Clear();
  KeySlots.Clear();
  IdentifierSlots.Clear();
  IdentifierCount = 0;
}

bool TLocaleAxisSingleIndex::Build(TMemoryNodeLink head, std::size_t nodes) {
  // Valid only at the end: an allocation that fails on the way leaves an invalid index.
  Clear();
  // The extra place is for the head node's run. The identifier table is sized for every node at
  // once, so it never grows during the pass below.
  if (!Runs.Reserve(nodes + 1) || !Order.Reserve(nodes + 1) || !IdentifierSlots.Assign(SlotsFor(nodes), {0, nullptr}))
    return false;
  for (TMemoryNodeLink node = head; node != nullptr; node = node->Next) {
    // Comparing with the latest run is enough because the list is sorted. Entries with an empty
    // key join the head node's run.
    if (!Order.Empty() && TextPointKeyEqual(RunKey(Runs[Order.Back()]), node->Data.TextPoint)) {
      Runs[Order.Back()].Last = node;
    } else {
      // Within the room reserved above: these cannot fail.
      (void)Order.Append(static_cast<TRunNumber>(Runs.Size()));
      (void)Runs.Append({node, node});
    }
    if (node != head && !IdentifierFollow(node, TPlace::AfterEqualKeys)) return false;
  }
  // Sized only now that the number of distinct keys is known: 100 nodes sharing 3 keys need 16
  // slots, not 256.
  if (!KeySlots.Assign(SlotsFor(Order.Size()), {0, RunNone})) return false;
  for (TRunNumber run : Order) KeySlotAdd(TextPointKeyHash(RunKey(Runs[run])), run);
  IsValid = true;
  return true;
}

void TLocaleAxisSingleIndex::KeySlotAdd(std::uint32_t hash, TRunNumber run) {
  // The probe ends because at least half of the slots are empty.
  std::size_t slot = hash & SlotMask(KeySlots.Size());
  while (KeySlots[slot].Run != RunNone) slot = (slot + 1) & SlotMask(KeySlots.Size());
  KeySlots[slot] = {hash, run};
}

bool TLocaleAxisSingleIndex::KeySlotsGrow() {
  // With 16 slots the eighth run still fits; the ninth doubles the table.
  if (2 * (Order.Size() + 1) <= KeySlots.Size()) return true;
  TMemoryArray<TKeySlot> old;
  if (!old.Assign(KeySlots.Size() * 2, {0, RunNone})) return false;
  // Swapped only after the allocation succeeded; the slots must be refilled because the mask has
  // changed.
  old.Swap(KeySlots);
  for (const TKeySlot& slot : old)
    if (slot.Run != RunNone) KeySlotAdd(slot.Hash, slot.Run);
  return true;
}

bool TLocaleAxisSingleIndex::IdentifierSlotsGrow() {
  if (2 * (IdentifierCount + 1) <= IdentifierSlots.Size()) return true;
  TMemoryArray<TIdentifierSlot> old;
  if (!old.Assign(std::max(SlotsMin, IdentifierSlots.Size() * 2), {0, nullptr})) return false;
  old.Swap(IdentifierSlots);
  for (const TIdentifierSlot& entry : old) {
    if (entry.ID == 0) continue;
    std::size_t slot = IdentifierHash(entry.ID) & SlotMask(IdentifierSlots.Size());
    while (IdentifierSlots[slot].ID != 0) slot = (slot + 1) & SlotMask(IdentifierSlots.Size());
    IdentifierSlots[slot] = entry;
  }
  return true;
}

bool TLocaleAxisSingleIndex::IdentifierFollow(TMemoryNodeLink node, TPlace place) {
  const std::uint32_t id = node->Data.ID;
  if (id == 0) return true;
  // Growth must come before the slot is computed, since it moves entries.
  if (!IdentifierSlotsGrow()) return false;
  std::size_t slot = IdentifierHash(id) & SlotMask(IdentifierSlots.Size());
  while (IdentifierSlots[slot].ID != 0 && IdentifierSlots[slot].ID != id)
    slot = (slot + 1) & SlotMask(IdentifierSlots.Size());
  TIdentifierSlot& entry = IdentifierSlots[slot];
  if (entry.ID == 0) {
    entry = {id, node};
    ++IdentifierCount;
    return true;
  }
  // The node that stands first in the list keeps the identifier: the one with the smaller key, and
  // between equal keys the one that the new node's place puts first.
  const std::u16string_view kept = entry.Node->Data.TextPoint;
  const int order = kept.compare(node->Data.TextPoint);
  if (order > 0 || (order == 0 && place == TPlace::BeforeEqualKeys)) entry.Node = node;
  return true;
}

bool TLocaleAxisSingleIndex::NodeLinked(TMemoryNodeLink node) {
  const std::u16string_view key = node->Data.TextPoint;
  TMemoryNodeLink next = node->Next;
  // The key already has a run here, so RunNumberFind cannot give RunNone.
  if (next != nullptr && TextPointKeyEqual(next->Data.TextPoint, key)) {
    Runs[RunNumberFind(key)].First = node;
    return IdentifierFollow(node, TPlace::BeforeEqualKeys);
  }
  // Previous is never null, as the head node precedes every entry.
  if (TextPointKeyEqual(node->Previous->Data.TextPoint, key)) {
    Runs[RunNumberFind(key)].Last = node;
  } else {
    // A key new to the list: its run goes where the key sorts.
    if (!KeySlotsGrow()) return false;
    const std::size_t position = next != nullptr ? RunLowerBound(key) : Order.Size();
    // With runs 0 (head), 1 (A) and 2 (C), adding B makes run 3 and the order 0, 1, 3, 2.
    const auto run = static_cast<TRunNumber>(Runs.Size());
    if (!Runs.Append({node, node})) return false;
    if (!Order.Insert(position, run)) return false;
    KeySlotAdd(TextPointKeyHash(key), run);
  }
  return IdentifierFollow(node, TPlace::AfterEqualKeys);
}

std::size_t TLocaleAxisSingleIndex::RunLowerBound(std::u16string_view key) const {
  const TRunNumber* found = std::lower_bound(
      Order.begin(), Order.end(), key,
      [&](TRunNumber run, std::u16string_view wanted) { return TextPointKeyCompare(RunKey(Runs[run]), wanted) < 0; });
  return static_cast<std::size_t>(found - Order.begin());
}

TLocaleAxisSingleIndex::TRunNumber TLocaleAxisSingleIndex::RunNumberFind(std::u16string_view key) const {
  // Without slots the mask would wrap around and the probe would read outside the array.
  if (KeySlots.Empty()) return RunNone;
  const std::uint32_t hash = TextPointKeyHash(key);
  for (std::size_t slot = hash & SlotMask(KeySlots.Size()); KeySlots[slot].Run != RunNone;
       slot = (slot + 1) & SlotMask(KeySlots.Size())) {
    const TKeySlot& entry = KeySlots[slot];
    // Different keys can share a hash, so the key itself decides.
    if (entry.Hash == hash && TextPointKeyEqual(RunKey(Runs[entry.Run]), key)) return entry.Run;
  }
  return RunNone;
}

const TLocaleAxisSingleIndex::TKeyRun* TLocaleAxisSingleIndex::RunFind(std::u16string_view key) const {
  const TRunNumber run = RunNumberFind(key);
  return run != RunNone ? &Runs[run] : nullptr;
}

TMemoryNodeLink TLocaleAxisSingleIndex::IdentifierFind(std::uint32_t id) const {
  if (id == 0 || IdentifierSlots.Empty()) return nullptr;
  // Slots are never emptied one by one, so the first empty slot proves a miss.
  for (std::size_t slot = IdentifierHash(id) & SlotMask(IdentifierSlots.Size()); IdentifierSlots[slot].ID != 0;
       slot = (slot + 1) & SlotMask(IdentifierSlots.Size()))
    if (IdentifierSlots[slot].ID == id) return IdentifierSlots[slot].Node;
  return nullptr;
}
