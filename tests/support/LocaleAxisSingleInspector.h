// Looks inside a string store for the tests: the head node, the links, the cursor and the last
// node; and entries that compare and print.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "string_store/LocaleAxisSingleClass.h"
#include "tests/support/RefStringPrint.h"

inline bool operator==(const TLocaleStringData& left, const TLocaleStringData& right) {
  return left.ID == right.ID && left.TextPoint == right.TextPoint && left.Text == right.Text;
}

inline void PrintTo(const TLocaleStringData& data, std::ostream* out) {
  *out << "{" << data.ID << ", \"" << std::string(data.TextPoint.begin(), data.TextPoint.end()) << "\", "
       << data.Text.size() << " units}";
}

// Looks inside the store: the head node, the links, the cursor and the last node.
class TLocaleAxisSingleInspector {
 public:
  explicit TLocaleAxisSingleInspector(TLocaleAxisSingle& store) : Store(store) {}

  TMemoryNodeLink Head() const { return Store.LocalVariables.MemoryTopNode; }

  // The cursor's place: 0 for the head node, i for the i-th entry node, -1 for null.
  int CursorIndex() const {
    int index = 0;
    for (TMemoryNodeLink node = Head(); node != nullptr; node = node->Next, ++index)
      if (node == Store.LocalVariables.MemorySearchNode) return index;
    EXPECT_EQ(Store.LocalVariables.MemorySearchNode, nullptr) << "cursor outside the list";
    return -1;
  }

  // The entries in list order, after checking the head node and both directions of every link.
  std::vector<TLocaleStringData> Entries() const {
    std::vector<TLocaleStringData> entries;
    TMemoryNodeLink head = Head();
    if (head == nullptr) {
      ADD_FAILURE() << "no head node";
      return entries;
    }
    EXPECT_EQ(head->Previous, nullptr);
    EXPECT_EQ(head->Data, TLocaleStringData{});
    TMemoryNodeLink node = head;
    for (; node->Next != nullptr; node = node->Next) {
      EXPECT_EQ(node->Next->Previous, node) << "broken back link after entry " << entries.size();
      entries.push_back(node->Next->Data);
    }
    EXPECT_EQ(Store.MemoryLastNode, node) << "last node not tracked";
    return entries;
  }

  // Whether lookups now go through the index rather than walking the list.
  bool IndexValid() const { return Store.Index.Valid(); }

  // Every node and its entry, to show that a failed operation changed nothing.
  std::vector<TMemoryNode> Nodes() const {
    std::vector<TMemoryNode> nodes;
    for (TMemoryNodeLink node = Head(); node != nullptr; node = node->Next) nodes.push_back(*node);
    return nodes;
  }

 private:
  TLocaleAxisSingle& Store;
};
