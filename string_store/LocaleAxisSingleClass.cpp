// The locale string store: ordered insertion, the cursor walk, lookups and loading.
#include "string_store/LocaleAxisSingleClass.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "base/TextPointKey.h"
#include "platform/Platform.h"
#include "stream/ResourceStream.h"
#include "string_store/LocaleStringDataFormat.h"

namespace {

// Greater than the fixed cost of building the index, so that a few walks on a small list never
// pay for one.
constexpr std::size_t IndexBuildSteps = 32;

int KeyCompare(TMemoryNodeLink left, TMemoryNodeLink right) {
  return TextPointKeyCompare(left->Data.TextPoint, right->Data.TextPoint);
}

bool KeyLess(TMemoryNodeLink left, TMemoryNodeLink right) { return KeyCompare(left, right) < 0; }

}  // namespace

TLocaleAxisSingle::TLocaleAxisSingle() {
  LocalOptions = {};
  LocalVariables = {};
  MemoryTopNodeCreate();
}

TLocaleAxisSingle::~TLocaleAxisSingle() { MemoryNodesFree(); }

void TLocaleAxisSingle::MemoryTopNodeCreate() {
  if (LocalVariables.MemoryTopNode != nullptr) return;
  MemoryTopNodeStorage = {};
  LocalVariables.MemoryTopNode = &MemoryTopNodeStorage;
  MemoryLastNode = &MemoryTopNodeStorage;
}

void TLocaleAxisSingle::LocaleDataClear(TLocaleStringData& Data) {
  Data.ID = 0;
  Data.TextPoint.Clear();
  Data.Text.Clear();
}

bool TLocaleAxisSingle::LocaleDataInsert(const TLocaleStringData& NewLanguageData) {
  TMemoryNodeLink node = MemoryNodeCreate(NewLanguageData.ID, NewLanguageData.TextPoint, NewLanguageData.Text);
  if (node == nullptr) return false;
  MemoryNodeInsert(node);
  return true;
}

TMemoryNodeLink TLocaleAxisSingle::MemoryNodeCreate(std::uint32_t ID, std::u16string_view TextPoint,
                                                    const TUnicodeString& Text) {
  TUnicodeString key;
  char16_t* units = key.UnitsAllocate(TextPoint.size());
  if (units == nullptr) return nullptr;
  if (!TextPoint.empty()) std::memcpy(units, TextPoint.data(), TextPoint.size() * sizeof(char16_t));
  TextPointNormalize(units, TextPoint.size());
  TMemoryNodeLink node = MemoryNodes.NodeCreate();
  if (node == nullptr) return nullptr;
  node->Data.ID = ID;
  node->Data.TextPoint = std::move(key);
  node->Data.Text = Text;
  return node;
}

bool TLocaleAxisSingle::LookupKeyMake(std::u16string_view TextPoint) {
  if (!LookupKey.Resize(TextPoint.size())) return false;
  if (!TextPoint.empty()) std::memcpy(LookupKey.begin(), TextPoint.data(), TextPoint.size() * sizeof(char16_t));
  TextPointNormalize(LookupKey.begin(), LookupKey.Size());
  return true;
}

TMemoryNodeLink TLocaleAxisSingle::MemoryNodeLandingFind(std::u16string_view Key, std::size_t& Steps) {
  TMemoryNodeLink head = LocalVariables.MemoryTopNode;
  // Appending when the key lies beyond the last node gives what the walk would give, since every
  // key in the list is at most the last one; ascending input so costs no walk at all.
  if (head->Next == nullptr || MemoryLastNode->Data.TextPoint < Key) return nullptr;
  // The walk stops at the first entry node whose key is at least the new one, or at the last node.
  TMemoryNodeLink current = head->Next;
  if (Index.Valid() && !Key.empty()) {
    current = Index.Run(Index.RunLowerBound(Key)).First;
  } else {
    for (; current->Next != nullptr && current->Data.TextPoint < Key; ++Steps) current = current->Next;
  }
  // A last node with an equal key gets the new node after it.
  if (current->Next == nullptr && current->Data.TextPoint == Key) return nullptr;
  return current;
}

void TLocaleAxisSingle::MemoryNodeInsert(TMemoryNodeLink node) {
  std::size_t steps = 0;
  TMemoryNodeLink next = MemoryNodeLandingFind(node->Data.TextPoint.View(), steps);
  if (next == nullptr) {
    node->Previous = MemoryLastNode;
    MemoryLastNode->Next = node;
    MemoryLastNode = node;
  } else {
    node->Next = next;
    node->Previous = next->Previous;
    next->Previous->Next = node;
    next->Previous = node;
  }
  if (!Index.Valid()) {
    IndexDebtAdd(steps);
    return;
  }
  // An index without memory to follow is dropped: walks go on until they have paid for a new one.
  if (!Index.NodeLinked(node)) Index.Clear();
}

bool TLocaleAxisSingle::MemoryNodesLink(TMemoryArray<TMemoryNodeLink>& Nodes, bool Ascending) {
  if (!Ascending) {
    // Inserting one by one sorts by key; among equal keys each node goes before the run's first
    // node, except that the second goes after the first when the first was the list's last node
    // then, that is when no greater key came before the second.
    const std::size_t count = Nodes.Size();
    TMemoryArray<bool> greaterBefore;
    TMemoryArray<std::size_t> order;
    TMemoryArray<TMemoryNodeLink> sorted;
    if (!greaterBefore.Resize(count) || !order.Resize(count) || !sorted.Reserve(count)) return false;
    TMemoryNodeLink greatest = nullptr;
    for (std::size_t index = 0; index < count; ++index) {
      greaterBefore[index] = greatest != nullptr && KeyLess(Nodes[index], greatest);
      if (greatest == nullptr || KeyLess(greatest, Nodes[index])) greatest = Nodes[index];
    }
    for (std::size_t index = 0; index < count; ++index) order[index] = index;
    // Equal keys stay in record order through the record number; a sort that needs no memory.
    std::sort(order.begin(), order.end(), [&](std::size_t left, std::size_t right) {
      const int keyOrder = KeyCompare(Nodes[left], Nodes[right]);
      return keyOrder < 0 || (keyOrder == 0 && left < right);
    });
    // Within the room reserved above, the appends below cannot fail.
    for (std::size_t first = 0; first < count;) {
      std::size_t end = first + 1;
      while (end < count && !KeyLess(Nodes[order[first]], Nodes[order[end]])) ++end;
      // The run in record order is order[first..end): the later ones stand in front, newest first.
      for (std::size_t index = end; index > first + 2; --index) (void)sorted.Append(Nodes[order[index - 1]]);
      if (end - first >= 2 && greaterBefore[order[first + 1]]) {
        (void)sorted.Append(Nodes[order[first + 1]]);
        (void)sorted.Append(Nodes[order[first]]);
      } else {
        (void)sorted.Append(Nodes[order[first]]);
        if (end - first >= 2) (void)sorted.Append(Nodes[order[first + 1]]);
      }
      first = end;
    }
    Nodes.Swap(sorted);
  }
  TMemoryNodeLink last = LocalVariables.MemoryTopNode;
  for (TMemoryNodeLink node : Nodes) {
    node->Previous = last;
    last->Next = node;
    last = node;
  }
  MemoryLastNode = last;
  return true;
}

void TLocaleAxisSingle::MemoryNodesFree() {
  // The arena destroys every node in a loop, not by recursion along the list.
  MemoryNodes.Clear();
  Index.Clear();
  IndexDebt = 0;
  MemoryTopNodeStorage = {};
  LocalVariables.MemoryTopNode = nullptr;
  LocalVariables.MemorySearchNode = nullptr;
  LocalVariables.LoadedFromStream = false;
  MemoryLastNode = nullptr;
}

void TLocaleAxisSingle::MemoryClear() {
  MemoryNodesFree();
  MemoryTopNodeCreate();
  LocalVariables.LoadedFromStream = false;
  LocalVariables.LoadedFromResourceName.Clear();
}

bool TLocaleAxisSingle::LoadFromStream(TStream& Stream) {
  MemoryClear();
  TMemoryArray<TMemoryNodeLink> nodes;
  bool ascending = true;
  // The strings move from the record into the node: no copy between stream and list, and the key
  // is made in place. A node that the table cannot take stays in the arena, which a failed load
  // frees.
  const auto recordTake = [&](TLocaleStringRecord& record) {
    TMemoryNodeLink node = MemoryNodes.NodeCreate();
    if (node == nullptr) return false;
    node->Data.ID = record.Entry.ID;
    node->Data.TextPoint = std::move(record.Entry.TextPoint);
    node->Data.Text = std::move(record.Entry.Text);
    if (char16_t* key = node->Data.TextPoint.UnitsWritable()) TextPointNormalize(key, node->Data.TextPoint.size());
    ascending = ascending && (nodes.Empty() || KeyLess(nodes.Back(), node));
    return nodes.Append(node);
  };
  const TLocaleStringRecordsEnd end = LocaleStringRecordsWalk(Stream, recordTake).End;
  // A failing stream or memory running out empties the store: a load that lost an entry must not
  // report success. A record cut short keeps the records before it. The visitor stops only for
  // want of memory.
  if (end == TLocaleStringRecordsEnd::Failed || end == TLocaleStringRecordsEnd::Stopped ||
      !MemoryNodesLink(nodes, ascending)) {
    MemoryClear();
    return false;
  }
  // The index is only a shortcut: without memory for it, lookups walk.
  if (!Index.Build(LocalVariables.MemoryTopNode, MemoryNodes.NodeCount())) Index.Clear();
  if (end != TLocaleStringRecordsEnd::Complete) return false;
  LocalVariables.LoadedFromStream = true;
  return true;
}

bool TLocaleAxisSingle::LoadFromResource(std::u16string_view ResName) {
  MemoryClear();
  TResourceStream stream(ResName);
  if (!stream.Found() || !LoadFromStream(stream)) return false;
  if (!LocalVariables.LoadedFromResourceName.Assign(ResName)) {
    MemoryClear();
    return false;
  }
  return true;
}

bool TLocaleAxisSingle::LocaleDataAddTry(const TLocaleStringData& NewLanguageData) {
  return LocaleDataInsert(NewLanguageData);
}

void TLocaleAxisSingle::LocaleDataAdd(const TLocaleStringData& NewLanguageData) {
  (void)LocaleDataAddTry(NewLanguageData);
}

bool TLocaleAxisSingle::LocaleDataAddTry(std::u16string_view TextPoint, std::u16string_view Text) {
  return LocaleDataAddTry(0, TextPoint, Text);
}

void TLocaleAxisSingle::LocaleDataAdd(std::u16string_view TextPoint, std::u16string_view Text) {
  (void)LocaleDataAddTry(TextPoint, Text);
}

bool TLocaleAxisSingle::LocaleDataAddTry(std::uint32_t ID, std::u16string_view TextPoint, std::u16string_view Text) {
  TUnicodeString text;
  if (!text.Assign(Text)) return false;
  TMemoryNodeLink node = MemoryNodeCreate(ID, TextPoint, text);
  if (node == nullptr) return false;
  MemoryNodeInsert(node);
  return true;
}

void TLocaleAxisSingle::LocaleDataAdd(std::uint32_t ID, std::u16string_view TextPoint, std::u16string_view Text) {
  (void)LocaleDataAddTry(ID, TextPoint, Text);
}

void TLocaleAxisSingle::IndexDebtAdd(std::size_t Steps) {
  IndexDebt += Steps;
  if (IndexDebt < MemoryNodes.NodeCount() + IndexBuildSteps) return;
  IndexDebt = 0;
  if (!Index.Build(LocalVariables.MemoryTopNode, MemoryNodes.NodeCount())) Index.Clear();
}

TMemoryNodeLink TLocaleAxisSingle::MemoryNodeSearch(std::u16string_view Key) {
  if (Key.empty()) return nullptr;
  TMemoryNodeLink& cursor = LocalVariables.MemorySearchNode;
  if (cursor == nullptr) cursor = LocalVariables.MemoryTopNode;
  int order = TextPointKeyCompare(cursor->Data.TextPoint, Key);
  if (order == 0) return cursor;
  if (Index.Valid()) {
    // The walk's first step, which is all that a host filling one window's strings needs: a
    // neighbour with the key is where the walk would stop.
    TMemoryNodeLink neighbour = order < 0 ? cursor->Next : cursor->Previous;
    if (neighbour != nullptr && TextPointKeyEqual(neighbour->Data.TextPoint, Key)) return cursor = neighbour;
    // A hit ends the walk on the first node of the key's run going forward, on its last going
    // back; a miss on the first node beyond the key in the walk's direction (null past the end).
    if (const TLocaleAxisSingleIndex::TKeyRun* run = Index.RunFind(Key))
      return cursor = order < 0 ? run->First : run->Last;
    const std::size_t bound = Index.RunLowerBound(Key);
    if (order < 0)
      cursor = bound != Index.RunCount() ? Index.Run(bound).First : nullptr;
    else
      cursor = Index.Run(bound - 1).Last;  // the head node's run comes first and its key is less
    return nullptr;
  }
  std::size_t steps = 0;
  if (order < 0) {
    while (order < 0) {
      cursor = cursor->Next;
      ++steps;
      if (cursor == nullptr) break;
      order = TextPointKeyCompare(cursor->Data.TextPoint, Key);
    }
  } else {
    // The head node's empty key ends this walk at the latest, since Key is not empty.
    while (order > 0) {
      cursor = cursor->Previous;
      ++steps;
      order = TextPointKeyCompare(cursor->Data.TextPoint, Key);
    }
  }
  TMemoryNodeLink found = cursor != nullptr && order == 0 ? cursor : nullptr;
  IndexDebtAdd(steps);
  return found;
}

TMemoryNodeLink TLocaleAxisSingle::MemoryNodeSearch(std::uint32_t ID) {
  if (ID == 0) return nullptr;
  if (Index.Valid()) return Index.IdentifierFind(ID);
  std::size_t steps = 0;
  TMemoryNodeLink found = nullptr;
  for (TMemoryNodeLink node = LocalVariables.MemoryTopNode->Next; node != nullptr; node = node->Next, ++steps) {
    if (node->Data.ID == ID) {
      found = node;
      break;
    }
  }
  IndexDebtAdd(steps);
  return found;
}

const TLocaleStringData* TLocaleAxisSingle::LocaleDataFind(std::uint32_t ID, const std::uint8_t* TextPointBytes,
                                                           std::size_t Count) {
  TMemoryNodeLink node = nullptr;
  if (ID != 0) {
    node = MemoryNodeSearch(ID);
  } else if (LookupKey.Resize(Count)) {
    // The host's UTF-16LE bytes are the code units already on a little-endian machine.
    char16_t* key = LookupKey.begin();
    if constexpr (std::endian::native == std::endian::little) {
      if (Count != 0) std::memcpy(key, TextPointBytes, 2 * Count);
    } else {
      for (std::size_t index = 0; index < Count; ++index)
        key[index] = static_cast<char16_t>(TextPointBytes[2 * index] | (TextPointBytes[2 * index + 1] << 8));
    }
    TextPointNormalize(key, Count);
    node = MemoryNodeSearch(LookupKeyView());
  }
  return node != nullptr ? &node->Data : nullptr;
}

bool TLocaleAxisSingle::LocaleDataGetTry(std::u16string_view TextPoint, TLocaleStringData& Data) {
  // The key is taken before `Data` is cleared, in case `TextPoint` is `Data.TextPoint` itself.
  const bool keyMade = LookupKeyMake(TextPoint);
  LocaleDataClear(Data);
  if (!keyMade) return false;
  TMemoryNodeLink node = MemoryNodeSearch(LookupKeyView());
  if (node == nullptr) return false;
  Data = node->Data;
  return true;
}

TLocaleStringData TLocaleAxisSingle::LocaleDataGet(std::u16string_view TextPoint) {
  TLocaleStringData data;
  (void)LocaleDataGetTry(TextPoint, data);
  return data;
}

bool TLocaleAxisSingle::LocaleDataGetTry(std::uint32_t ID, TLocaleStringData& Data) {
  LocaleDataClear(Data);
  TMemoryNodeLink node = MemoryNodeSearch(ID);
  if (node == nullptr) return false;
  Data = node->Data;
  return true;
}

TLocaleStringData TLocaleAxisSingle::LocaleDataGet(std::uint32_t ID) {
  TLocaleStringData data;
  (void)LocaleDataGetTry(ID, data);
  return data;
}

bool TLocaleAxisSingle::LocaleDataGetAuto(std::uint32_t ID, std::u16string_view TextPoint, TLocaleStringData& Data) {
  return ID != 0 ? LocaleDataGetTry(ID, Data) : LocaleDataGetTry(TextPoint, Data);
}

bool TLocaleAxisSingle::LocaleStringGetTry(std::u16string_view TextPoint, TUnicodeString& Text) {
  const bool keyMade = LookupKeyMake(TextPoint);
  Text.Clear();
  if (!keyMade) return false;
  TMemoryNodeLink node = MemoryNodeSearch(LookupKeyView());
  if (node == nullptr) return false;
  Text = node->Data.Text;
  return true;
}

TUnicodeString TLocaleAxisSingle::LocaleStringGet(std::u16string_view TextPoint) {
  TUnicodeString text;
  (void)LocaleStringGetTry(TextPoint, text);
  return text;
}

bool TLocaleAxisSingle::LocaleStringGetTry(std::uint32_t ID, TUnicodeString& Text) {
  Text.Clear();
  TMemoryNodeLink node = MemoryNodeSearch(ID);
  if (node == nullptr) return false;
  Text = node->Data.Text;
  return true;
}

TUnicodeString TLocaleAxisSingle::LocaleStringGet(std::uint32_t ID) {
  TUnicodeString text;
  (void)LocaleStringGetTry(ID, text);
  return text;
}

bool TLocaleAxisSingle::LoadedFromStream() const { return LocalVariables.LoadedFromStream; }

const TUnicodeString& TLocaleAxisSingle::LoadedFromResourceName() const {
  return LocalVariables.LoadedFromResourceName;
}
