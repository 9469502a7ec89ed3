// The locale string store: translated strings in a sorted list, looked up by identifier or text point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/MemoryArray.h"
#include "stream/Stream.h"
#include "string_store/LocaleAxisSingleClassHeaders.h"
#include "string_store/LocaleAxisSingleIndex.h"
#include "string_store/MemoryNodeArena.h"

// Text points are kept, ordered and matched in upper case (their key); entries handed out carry
// the key in place of the text point that was added. Lookups by text point move a search cursor,
// so even lookups change the store: calls on one store must not overlap.
//
// Beside the list the store keeps an index that finds, in constant time, the very node that the
// list's walk would find and leaves the cursor where the walk would leave it. A load builds it and
// adds keep it up. A new store, or one whose index could not get memory, walks instead, until its
// walks have cost as much as building the index.
class TLocaleAxisSingle {
 public:
  // An empty store: the head node only, cursor null, not loaded.
  TLocaleAxisSingle();
  virtual ~TLocaleAxisSingle();
  TLocaleAxisSingle(const TLocaleAxisSingle&) = delete;
  TLocaleAxisSingle& operator=(const TLocaleAxisSingle&) = delete;

  // Drops every entry, then adds one entry per record until the stream ends. True only when the
  // data was read to its end. A record cut short (fewer than 8 bytes, or fewer bytes than its
  // record size announces) stops the load with false and keeps the records read before it; a
  // stream that fails or exhausted memory leaves the store empty and gives false.
  bool LoadFromStream(TStream& Stream);
  // Drops every entry, then loads the raw data resource `ResName` (any letter case) of this
  // module. False, with the store empty, when there is no such resource; otherwise as
  // LoadFromStream. On success LoadedFromResourceName() is `ResName` as given.
  bool LoadFromResource(std::u16string_view ResName);

  // Each add inserts a copy in key order; duplicates, an empty text point and ID 0 are accepted.
  // False, with the store exactly as it was, only when memory runs out.
  [[nodiscard]] bool LocaleDataAddTry(const TLocaleStringData& NewLanguageData);
  void LocaleDataAdd(const TLocaleStringData& NewLanguageData);
  // The entry gets ID 0: found by text point, never by identifier.
  [[nodiscard]] bool LocaleDataAddTry(std::u16string_view TextPoint, std::u16string_view Text);
  void LocaleDataAdd(std::u16string_view TextPoint, std::u16string_view Text);
  [[nodiscard]] bool LocaleDataAddTry(std::uint32_t ID, std::u16string_view TextPoint, std::u16string_view Text);
  void LocaleDataAdd(std::uint32_t ID, std::u16string_view TextPoint, std::u16string_view Text);

  // By text point, any letter case, walking from the cursor. On a miss (an empty text point
  // always misses) `Data` holds the empty entry; the result is false. The entry handed out shares
  // its strings with the store: no lookup needs memory beyond the key it is asked with.
  [[nodiscard]] bool LocaleDataGetTry(std::u16string_view TextPoint, TLocaleStringData& Data);
  TLocaleStringData LocaleDataGet(std::u16string_view TextPoint);
  // By identifier, the first in key order; ID 0 never matches. On a miss `Data` holds the empty
  // entry. Does not use or move the cursor.
  [[nodiscard]] bool LocaleDataGetTry(std::uint32_t ID, TLocaleStringData& Data);
  TLocaleStringData LocaleDataGet(std::uint32_t ID);
  // By identifier when `ID` is not 0 (`TextPoint` is then ignored, even on a miss), otherwise by
  // text point.
  [[nodiscard]] bool LocaleDataGetAuto(std::uint32_t ID, std::u16string_view TextPoint, TLocaleStringData& Data);
  // The found entry's text; on a miss `Text` is empty and the result is false.
  [[nodiscard]] bool LocaleStringGetTry(std::u16string_view TextPoint, TUnicodeString& Text);
  TUnicodeString LocaleStringGet(std::u16string_view TextPoint);
  [[nodiscard]] bool LocaleStringGetTry(std::uint32_t ID, TUnicodeString& Text);
  TUnicodeString LocaleStringGet(std::uint32_t ID);

  // The entry that LocaleDataGetAuto would find, without copying it: for the string query, which
  // copies the text straight into the host's buffer. The text point is `Count` UTF-16LE code
  // units at `TextPointBytes`, in any letter case and at any alignment; it is not read when `ID`
  // is not 0. The cursor moves as in LocaleDataGetAuto. Null on a miss, or when memory for the key
  // runs out. The entry stays the store's: valid until the next add, load or destruction.
  const TLocaleStringData* LocaleDataFind(std::uint32_t ID, const std::uint8_t* TextPointBytes, std::size_t Count);

  // True after the last load read its stream to the end.
  bool LoadedFromStream() const;
  // The name given to the last successful LoadFromResource; empty after any other load or reset.
  const TUnicodeString& LoadedFromResourceName() const;

 private:
  friend class TLocaleAxisSingleInspector;

  void MemoryTopNodeCreate();
  static void LocaleDataClear(TLocaleStringData& Data);
  [[nodiscard]] bool LocaleDataInsert(const TLocaleStringData& NewLanguageData);
  // A node holding the entry, with the key made from its text point and its text shared; null when
  // memory runs out.
  TMemoryNodeLink MemoryNodeCreate(std::uint32_t ID, std::u16string_view TextPoint, const TUnicodeString& Text);
  // LookupKey made from `TextPoint`; false when memory runs out.
  [[nodiscard]] bool LookupKeyMake(std::u16string_view TextPoint);
  std::u16string_view LookupKeyView() const { return {LookupKey.begin(), LookupKey.Size()}; }
  // Links `node` where the insertion walk puts it and keeps the index up (dropping it only when
  // memory for it runs out); cannot fail.
  void MemoryNodeInsert(TMemoryNodeLink node);
  // The node before which the insertion walk links a node with this key; null to append it.
  // `Steps` grows by the nodes walked.
  TMemoryNodeLink MemoryNodeLandingFind(std::u16string_view Key, std::size_t& Steps);
  // Links loaded nodes, given in record order, in the order that inserting them one by one gives.
  // False, with nothing linked, when memory runs out.
  [[nodiscard]] bool MemoryNodesLink(TMemoryArray<TMemoryNodeLink>& Nodes, bool Ascending);
  void MemoryNodesFree();
  void MemoryClear();
  // The node whose key equals `Key`, leaving the cursor where the walk from it ends; null on a
  // miss. Uses the index when there is one.
  TMemoryNodeLink MemoryNodeSearch(std::u16string_view Key);
  // The first entry node with this identifier; null on a miss or for ID 0.
  TMemoryNodeLink MemoryNodeSearch(std::uint32_t ID);
  // Counts the nodes that a walk visited, and builds the index once walks have cost as much as that.
  void IndexDebtAdd(std::size_t Steps);

  LocaleAxisSingleClassHeaders::TLocalOptions LocalOptions;
  LocaleAxisSingleClassHeaders::TLocalVariables LocalVariables;
  // The last node of the list, so that keys arriving in ascending order are appended at once.
  TMemoryNodeLink MemoryLastNode = nullptr;
  // The head node lives inside the store: a reset then needs no memory and cannot fail, which the
  // error path of a load relies on.
  TMemoryNode MemoryTopNodeStorage;
  TMemoryNodeArena MemoryNodes;
  TLocaleAxisSingleIndex Index;
  // Nodes walked since the index was last dropped or built.
  std::size_t IndexDebt = 0;
  // The key of the current lookup, kept so that lookups reuse its memory.
  TMemoryArray<char16_t> LookupKey;
};
