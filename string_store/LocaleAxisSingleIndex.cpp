#include "string_store/LocaleAxisSingleIndex.h"

#include <algorithm>

#include "string_store/TextPointKeyCompare.h"

namespace {

constexpr std::size_t SlotsMin = 16;

std::size_t SlotMask(std::size_t slots) { return slots - 1; }

// Slots for this many entries, at most half of them used.
std::size_t SlotsFor(std::size_t entries) {
  std::size_t slots = SlotsMin;
  while (slots < 2 * entries) slots *= 2;
  return slots;
}

// Mixes the 32-bit identifier so that consecutive identifiers spread over the slots.
std::uint32_t IdentifierHash(std::uint32_t id) {
  id ^= id >> 16;
  id *= 0x7FEB352Du;
  id ^= id >> 15;
  id *= 0x846CA68Bu;
  return id ^ (id >> 16);
}

}  // namespace

std::uint32_t TextPointKeyHash(std::u16string_view key) {
  // Two code units a step, mixed once at the end: keys are long, and a lookup hashes one each time.
  std::uint32_t hash = 0x811C9DC5u ^ static_cast<std::uint32_t>(key.size());
  std::size_t index = 0;
  for (; index + 1 < key.size(); index += 2)
    hash = (hash ^ (key[index] | (static_cast<std::uint32_t>(key[index + 1]) << 16))) * 0x01000193u;
  if (index < key.size()) hash = (hash ^ key[index]) * 0x01000193u;
  hash ^= hash >> 16;
  hash *= 0x85EBCA6Bu;
  hash ^= hash >> 13;
  hash *= 0xC2B2AE35u;
  return hash ^ (hash >> 16);
}

std::u16string_view TLocaleAxisSingleIndex::RunKey(const TKeyRun& run) { return run.First->Data.TextPoint; }

void TLocaleAxisSingleIndex::Clear() {
  IsValid = false;
  Runs.clear();
  Order.clear();
  KeySlots.clear();
  IdentifierSlots.clear();
  IdentifierCount = 0;
}

void TLocaleAxisSingleIndex::Build(TMemoryNodeLink head, std::size_t nodes) {
  // Valid only at the end: an allocation that fails on the way leaves an invalid index.
  Clear();
  Order.reserve(nodes + 1);
  IdentifierSlots.assign(SlotsFor(nodes), {0, nullptr});
  for (TMemoryNodeLink node = head; node != nullptr; node = node->Next) {
    if (!Order.empty() && TextPointKeyEqual(RunKey(*Order.back()), node->Data.TextPoint)) {
      Order.back()->Last = node;
    } else {
      Runs.push_back({node, node});
      Order.push_back(&Runs.back());
    }
    if (node != head) IdentifierFollow(node, TPlace::AfterEqualKeys);
  }
  KeySlots.assign(SlotsFor(Order.size()), {0, nullptr});
  for (TKeyRun* run : Order) KeySlotAdd(TextPointKeyHash(RunKey(*run)), run);
  IsValid = true;
}

void TLocaleAxisSingleIndex::KeySlotAdd(std::uint32_t hash, TKeyRun* run) {
  std::size_t slot = hash & SlotMask(KeySlots.size());
  while (KeySlots[slot].Run != nullptr) slot = (slot + 1) & SlotMask(KeySlots.size());
  KeySlots[slot] = {hash, run};
}

void TLocaleAxisSingleIndex::KeySlotsGrow() {
  if (2 * (Order.size() + 1) <= KeySlots.size()) return;
  std::vector<TKeySlot> old(KeySlots.size() * 2, {0, nullptr});
  old.swap(KeySlots);
  for (const TKeySlot& slot : old)
    if (slot.Run != nullptr) KeySlotAdd(slot.Hash, slot.Run);
}

void TLocaleAxisSingleIndex::IdentifierSlotsGrow() {
  if (2 * (IdentifierCount + 1) <= IdentifierSlots.size()) return;
  std::vector<TIdentifierSlot> old(std::max(SlotsMin, IdentifierSlots.size() * 2), {0, nullptr});
  old.swap(IdentifierSlots);
  for (const TIdentifierSlot& entry : old) {
    if (entry.ID == 0) continue;
    std::size_t slot = IdentifierHash(entry.ID) & SlotMask(IdentifierSlots.size());
    while (IdentifierSlots[slot].ID != 0) slot = (slot + 1) & SlotMask(IdentifierSlots.size());
    IdentifierSlots[slot] = entry;
  }
}

void TLocaleAxisSingleIndex::IdentifierFollow(TMemoryNodeLink node, TPlace place) {
  const std::uint32_t id = node->Data.ID;
  if (id == 0) return;
  IdentifierSlotsGrow();
  std::size_t slot = IdentifierHash(id) & SlotMask(IdentifierSlots.size());
  while (IdentifierSlots[slot].ID != 0 && IdentifierSlots[slot].ID != id)
    slot = (slot + 1) & SlotMask(IdentifierSlots.size());
  TIdentifierSlot& entry = IdentifierSlots[slot];
  if (entry.ID == 0) {
    entry = {id, node};
    ++IdentifierCount;
    return;
  }
  // The node that stands first in the list keeps the identifier: the one with the smaller key, and
  // between equal keys the one that the new node's place puts first.
  const int order = entry.Node->Data.TextPoint.compare(node->Data.TextPoint);
  if (order > 0 || (order == 0 && place == TPlace::BeforeEqualKeys)) entry.Node = node;
}

void TLocaleAxisSingleIndex::NodeLinked(TMemoryNodeLink node) {
  const std::u16string_view key = node->Data.TextPoint;
  TMemoryNodeLink next = node->Next;
  if (next != nullptr && TextPointKeyEqual(next->Data.TextPoint, key)) {
    RunFindMutable(key)->First = node;
    IdentifierFollow(node, TPlace::BeforeEqualKeys);
    return;
  }
  if (TextPointKeyEqual(node->Previous->Data.TextPoint, key)) {
    RunFindMutable(key)->Last = node;
  } else {
    // A key new to the list: its run goes where the key sorts.
    KeySlotsGrow();
    const std::size_t position = next != nullptr ? RunLowerBound(key) : Order.size();
    Order.reserve(Order.size() + 1);
    Runs.push_back({node, node});
    Order.insert(Order.begin() + static_cast<std::ptrdiff_t>(position), &Runs.back());
    KeySlotAdd(TextPointKeyHash(key), &Runs.back());
  }
  IdentifierFollow(node, TPlace::AfterEqualKeys);
}

std::size_t TLocaleAxisSingleIndex::RunLowerBound(std::u16string_view key) const {
  const auto found = std::lower_bound(
      Order.begin(), Order.end(), key,
      [](const TKeyRun* run, std::u16string_view wanted) { return TextPointKeyCompare(RunKey(*run), wanted) < 0; });
  return static_cast<std::size_t>(found - Order.begin());
}

const TLocaleAxisSingleIndex::TKeyRun* TLocaleAxisSingleIndex::RunFind(std::u16string_view key) const {
  if (KeySlots.empty()) return nullptr;
  const std::uint32_t hash = TextPointKeyHash(key);
  for (std::size_t slot = hash & SlotMask(KeySlots.size()); KeySlots[slot].Run != nullptr;
       slot = (slot + 1) & SlotMask(KeySlots.size())) {
    const TKeySlot& entry = KeySlots[slot];
    if (entry.Hash == hash && TextPointKeyEqual(RunKey(*entry.Run), key)) return entry.Run;
  }
  return nullptr;
}

TLocaleAxisSingleIndex::TKeyRun* TLocaleAxisSingleIndex::RunFindMutable(std::u16string_view key) {
  // The runs are the index's own and not const: only the lookup above is.
  return const_cast<TKeyRun*>(RunFind(key));
}

TMemoryNodeLink TLocaleAxisSingleIndex::IdentifierFind(std::uint32_t id) const {
  if (id == 0 || IdentifierSlots.empty()) return nullptr;
  for (std::size_t slot = IdentifierHash(id) & SlotMask(IdentifierSlots.size()); IdentifierSlots[slot].ID != 0;
       slot = (slot + 1) & SlotMask(IdentifierSlots.size()))
    if (IdentifierSlots[slot].ID == id) return IdentifierSlots[slot].Node;
  return nullptr;
}
