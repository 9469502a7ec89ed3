// What the benchmarks share: a host of one locale library, which asks as a host does, and the
// orders in which they ask for a table's strings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/BenchTable.h"
#include "host/LocaleDLLFunctions.h"
#include "platform/LibraryLoad.h"

[[noreturn]] void BenchFail(const std::string& what);

// A table's strings as a host's catalogue keeps them: per string its identifier and its text point,
// and the text points in UTF-16 one after another in one block, as a host's constants lie in its
// image. A lookup by identifier and one by text point both read the string's constant.
struct TBenchKey {
  std::uint32_t ID;
  std::uint32_t Units;
  const char16_t* TextPoint;
};
struct TBenchKeys {
  std::u16string Units;
  std::vector<TBenchKey> Keys;
};
TBenchKeys BenchKeysBuild(const std::vector<TBenchEntry>& entries);
// The same with the text points laid out in the order `order` asks for them: a lookup in that order
// then reads the host's text point from the cache, and only the library's own reads miss.
TBenchKeys BenchKeysInOrderBuild(const std::vector<TBenchEntry>& entries, const std::vector<std::size_t>& order);

// Loads the library through the loader; stops the program when it cannot.
class TBenchLocaleHost {
 public:
  explicit TBenchLocaleHost(const std::string& path);
  ~TBenchLocaleHost();
  TBenchLocaleHost(const TBenchLocaleHost&) = delete;
  TBenchLocaleHost& operator=(const TBenchLocaleHost&) = delete;

  // One string query into a buffer large enough for every text; true when the entry was found.
  bool TextGet(std::uint32_t id, const char16_t* textPoint, std::size_t units) {
    TLocaleDataRecord record{};
    record.ID = id;
    record.TextPointSize = static_cast<std::uint32_t>(units * 2);
    record.TextPointBuffer = HostAddressOf(textPoint);
    record.TextSize = sizeof Buffer;
    record.TextBuffer = HostAddressOf(Buffer);
    std::uint32_t errorCode = 0;
    const bool found = LocaleDLLQueryCall(Functions.DataGet, 0, HostAddressOf(&record), sizeof record, errorCode) == 1;
    TextSize = record.TextSize;
    return found;
  }
  bool TextPointGet(const TBenchKey& key) { return TextGet(0, key.TextPoint, key.Units); }
  // As hosts ask when they size their buffer to the text: its size first, then the text.
  bool IdentifierSizeFirstGet(const TBenchKey& key) {
    TLocaleDataRecord record{};
    record.ID = key.ID;
    record.TextBuffer = HostAddressOf(Buffer);
    std::uint32_t errorCode = 0;
    if (LocaleDLLQueryCall(Functions.DataGet, 0, HostAddressOf(&record), sizeof record, errorCode) != 1 ||
        record.TextSize > sizeof Buffer)
      return false;
    const bool found = LocaleDLLQueryCall(Functions.DataGet, 0, HostAddressOf(&record), sizeof record, errorCode) == 1;
    TextSize = record.TextSize;
    return found;
  }
  bool IdentifierGet(const TBenchKey& key) { return TextGet(key.ID, nullptr, 0); }
  // A lookup by identifier that cannot start before the host has read its text point's first and
  // last code units, as a lookup by text point cannot: the reads of a lookup by text point where the
  // host's text point is not in the cache, without its hashing and comparing.
  bool IdentifierAfterTextPointGet(const TBenchKey& key) {
    std::uint32_t units = key.TextPoint[0] | key.TextPoint[key.Units - 1];
    // The compiler no longer knows that the units are below 0x10000, so the identifier waits.
    asm volatile("" : "+r"(units));
    return TextGet(key.ID + (units >> 16), nullptr, 0);
  }
  std::u16string Text() const { return std::u16string(Buffer, TextSize / 2); }

  std::int32_t Initialize() { return Functions.Initialize(); }
  std::int32_t UnInitialize() { return Functions.UnInitialize(); }

 private:
  TLibraryHandle Library;
  TLocaleDLLFunctions Functions;
  char16_t Buffer[512] = {};
  std::uint32_t TextSize = 0;
};

// gettext's keys of a table, each ended by a zero byte, one after another in one block.
struct TBenchGettextKeys {
  std::string Bytes;
  std::vector<std::size_t> Starts;
  const char* At(std::size_t entry) const { return Bytes.data() + Starts[entry]; }
  void Add(const std::string& key) {
    Starts.push_back(Bytes.size());
    Bytes += key;
    Bytes += '\0';
  }
};

// The entries with a text (an empty text is no translation to gettext), in three orders.
struct TBenchOrders {
  std::vector<std::size_t> Random;
  std::vector<std::size_t> Window;  // windows in random order, each window's strings in a row
  std::vector<std::size_t> Key;     // ascending upper-cased text point, the order of the string data
};
TBenchOrders BenchOrdersBuild(const std::vector<TBenchEntry>& entries);
