// The records of the locale string store: the entry, the list node and the store's state.
#pragma once

#include <cstdint>

#include "base/RefString.h"

// One locale string entry. A plain value whose copies share their strings, so that copying one
// cannot fail. ID 0 means "no identifier".
struct TLocaleStringData {
  std::uint32_t ID = 0;
  TUnicodeString TextPoint;
  TUnicodeString Text;
};

struct TMemoryNode;
using TMemoryNodeLink = TMemoryNode*;

// One node of the store's sorted, doubly linked list; null links where there is no neighbour.
struct TMemoryNode {
  TLocaleStringData Data;
  TMemoryNodeLink Next = nullptr;
  TMemoryNodeLink Previous = nullptr;
};

namespace LocaleAxisSingleClassHeaders {

// The run-time and load state of one store.
struct TLocalVariables {
  TMemoryNodeLink MemoryTopNode = nullptr;     // head node, owned by the store
  TMemoryNodeLink MemorySearchNode = nullptr;  // search cursor, owns nothing; null: start at the head
  bool LoadedFromStream = false;
  TUnicodeString LoadedFromResourceName;
};

// The store has no options; the record exists so that every class keeps the same shape.
struct TLocalOptions {};

}  // namespace LocaleAxisSingleClassHeaders
