// Cost of filling the locale string store from a stream, and of lookups near the cursor or anywhere.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "stream/MemoryStream.h"
#include "string_store/LocaleAxisSingleClass.h"

namespace {

// Text points shaped like the shipped ones ("Window - element"), ascending in key order.
std::vector<std::u16string> TextPointsAscending(std::size_t count) {
  std::vector<std::u16string> textPoints;
  for (std::size_t index = 0; index < count; ++index) {
    std::string digits = std::to_string(index);
    digits.insert(0, 6 - digits.size(), '0');
    const std::string textPoint = "Window " + digits + " - OK button";
    textPoints.emplace_back(textPoint.begin(), textPoint.end());
  }
  return textPoints;
}

void Int64Append(std::vector<std::uint8_t>& bytes, std::int64_t value) {
  for (int index = 0; index < 8; ++index)
    bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * index)));
}

void StringAppend(std::vector<std::uint8_t>& bytes, const std::u16string& text) {
  Int64Append(bytes, static_cast<std::int64_t>(2 * text.size()));
  for (char16_t unit : text) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
}

std::vector<std::uint8_t> RecordsBytes(const std::vector<std::u16string>& textPoints) {
  const std::u16string text = u"\u78ba\u5b9a\u6309\u9215";
  std::vector<std::uint8_t> bytes;
  std::uint32_t identifier = 0;
  for (const std::u16string& textPoint : textPoints) {
    Int64Append(bytes, static_cast<std::int64_t>(24 + 2 * textPoint.size() + 2 * text.size()));
    Int64Append(bytes, ++identifier);
    StringAppend(bytes, textPoint);
    StringAppend(bytes, text);
  }
  return bytes;
}

std::vector<std::u16string> Shuffled(std::vector<std::u16string> textPoints) {
  std::mt19937 generator(1028);
  std::shuffle(textPoints.begin(), textPoints.end(), generator);
  return textPoints;
}

void LoadBenchRun(benchmark::State& state, const std::vector<std::u16string>& textPoints) {
  TMemoryStream stream(RecordsBytes(textPoints));
  TLocaleAxisSingle store;
  for (auto _ : state) {
    stream.Seek(0);
    if (!store.LoadFromStream(stream)) state.SkipWithError("load failed");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(textPoints.size()));
  state.SetBytesProcessed(state.iterations() * stream.Size());
}

// The order of the shipped data: every record is appended at the end.
void LoadAscending(benchmark::State& state) {
  LoadBenchRun(state, TextPointsAscending(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(LoadAscending)->Arg(550)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Records out of order: sorted into the order that inserting them one by one gives.
void LoadShuffled(benchmark::State& state) {
  LoadBenchRun(state, Shuffled(TextPointsAscending(static_cast<std::size_t>(state.range(0)))));
}
BENCHMARK(LoadShuffled)->Arg(550)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void LookupBenchRun(benchmark::State& state, const std::vector<std::u16string>& queries, std::size_t count) {
  TMemoryStream stream(RecordsBytes(TextPointsAscending(count)));
  TLocaleAxisSingle store;
  if (!store.LoadFromStream(stream)) state.SkipWithError("load failed");
  std::size_t next = 0;
  TUnicodeString text;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.LocaleStringGetTry(queries[next], text));
    next = next + 1 == queries.size() ? 0 : next + 1;
  }
  state.SetItemsProcessed(state.iterations());
}

// Keys in list order, as a window asks for its strings: each lookup moves the cursor one node.
void LookupNearCursor(benchmark::State& state) {
  const std::size_t count = static_cast<std::size_t>(state.range(0));
  LookupBenchRun(state, TextPointsAscending(count), count);
}
BENCHMARK(LookupNearCursor)->Arg(550)->Arg(10000);

// Keys in random order: each lookup goes through the index's hash.
void LookupRandom(benchmark::State& state) {
  const std::size_t count = static_cast<std::size_t>(state.range(0));
  LookupBenchRun(state, Shuffled(TextPointsAscending(count)), count);
}
BENCHMARK(LookupRandom)->Arg(550)->Arg(10000);

// Adds in random key order and lookups of keys already added, mixed at random, into a new store:
// an add of a key between two others drops the index, after which lookups walk until they have
// paid for a new one. Time per operation.
void AddsAndLookupsMixed(benchmark::State& state) {
  const std::size_t count = static_cast<std::size_t>(state.range(0));
  const std::vector<std::u16string> keys = Shuffled(TextPointsAscending(count));
  TUnicodeString text;
  for (auto _ : state) {
    std::mt19937 random(1028);
    TLocaleAxisSingle store;
    std::size_t added = 0;
    std::size_t lookups = 0;
    while (added < count || lookups < count) {
      if (added == 0 || (added < count && random() % 2 == 0)) {
        store.LocaleDataAdd(keys[added++], u"t");
      } else {
        benchmark::DoNotOptimize(store.LocaleStringGetTry(keys[random() % added], text));
        ++lookups;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * 2 * static_cast<std::int64_t>(count));
}
BENCHMARK(AddsAndLookupsMixed)->Arg(550)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
