/*
 * Loads one locale library for the benchmarks and prepares what they ask it. The key builders turn
 * a table's entries into UTF-16 constants in one block, indexed like the entries, while the order
 * builder yields lists of entry indexes that select among those keys. Any failure to load the
 * library or find its exports ends the program, so a constructed host has a usable function table.
 */
#include "bench/BenchLocaleHost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>

#include "base/TextPointKey.h"

void BenchFail(const std::string& what) {
  std::fprintf(stderr, "benchmark: %s\n", what.c_str());
  std::exit(1);
}

TBenchLocaleHost::TBenchLocaleHost(const std::string& path) : Library(LibraryLoad(path)) {
  if (Library == nullptr) BenchFail(path + ": " + LibraryLoadErrorText());
  const std::string missing = LocaleDLLFunctionsFind(Library, Functions);
  if (!missing.empty()) BenchFail(path + ": missing exports " + missing);
}

TBenchLocaleHost::~TBenchLocaleHost() {
  // Must come before the unload, since the function lies in the library's code.
  Functions.UnInitialize();
  LibraryUnload(Library);
}

TBenchKeys BenchKeysInOrderBuild(const std::vector<TBenchEntry>& entries, const std::vector<std::size_t>& order) {
  TBenchKeys keys;
  std::vector<std::size_t> starts(entries.size(), 0);
  // One key per entry in table order, whatever the layout; an entry that `order` omits keeps a
  // null text point of 0 units.
  for (const TBenchEntry& entry : entries) keys.Keys.push_back({entry.ID, 0, nullptr});
  for (const std::size_t index : order) {
    const std::u16string units = BenchUtf16(entries[index].TextPoint);
    // An offset rather than a pointer, because appending may move the block.
    starts[index] = keys.Units.size();
    keys.Keys[index].Units = static_cast<std::uint32_t>(units.size());
    keys.Units += units;
  }
  // The block no longer grows: the pointers into it stay valid.
  for (const std::size_t index : order) keys.Keys[index].TextPoint = keys.Units.data() + starts[index];
  return keys;
}

TBenchKeys BenchKeysBuild(const std::vector<TBenchEntry>& entries) {
  std::vector<std::size_t> all(entries.size());
  for (std::size_t index = 0; index < all.size(); ++index) all[index] = index;
  return BenchKeysInOrderBuild(entries, all);
}

TBenchOrders BenchOrdersBuild(const std::vector<TBenchEntry>& entries) {
  TBenchOrders orders;
  std::vector<std::size_t> withText;
  std::map<std::string, std::vector<std::size_t>> byWindow;
  std::vector<std::string> windows;
  for (std::size_t index = 0; index < entries.size(); ++index) {
    if (entries[index].Text.empty()) continue;
    withText.push_back(index);
    const std::string window = BenchTextPointWindow(entries[index].TextPoint);
    // An empty list means the window is new, so each window is listed once: "A - x" and "A - y"
    // both go under "A".
    if (byWindow[window].empty()) windows.push_back(window);
    byWindow[window].push_back(index);
  }
  // A fixed seed, so that repeated runs ask in the same order.
  std::mt19937 generator(1028);
  orders.Random = withText;
  std::shuffle(orders.Random.begin(), orders.Random.end(), generator);
  std::shuffle(windows.begin(), windows.end(), generator);
  for (const std::string& window : windows)
    orders.Window.insert(orders.Window.end(), byWindow[window].begin(), byWindow[window].end());
  std::vector<std::u16string> keys;
  // Entries without a text get a key too, so that entry indexes fit this list.
  for (const TBenchEntry& entry : entries) keys.push_back(TextPointNormalize(BenchUtf16(entry.TextPoint)));
  orders.Key = withText;
  std::stable_sort(orders.Key.begin(), orders.Key.end(), [&](std::size_t left, std::size_t right) {
    return TextPointKeyCompare(keys[left], keys[right]) < 0;
  });
  return orders;
}
