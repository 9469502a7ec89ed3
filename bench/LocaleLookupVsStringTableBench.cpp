// The Windows product beside the platform's own string tables, in one process under Wine: locale
// libraries through their exports, and resource-only DLLs with the same texts in STRINGTABLE blocks
// through LoadStringW. Measured in rounds, the sides one after the other in each: lookups by
// identifier (the library's also with the size asked first, as hosts that size their buffer ask),
// by text point in three orders, and the load with the loader counted: LoadLibraryW, the exports
// looked up, LocaleDLLInitialize and the first lookup, against LoadLibraryW and the first
// LoadStringW; beside them the loads of probe DLLs, which tell where the loader's time goes. The
// host already has USER32, as every program with a window has.
//
//   LocaleLookupVsStringTableBench OUT.json ROUNDS ARGUMENT...
//     table NAME LIBRARY STRINGS.tsv STRINGTABLE.dll   a table of strings and the two DLLs that serve it
//     probe NAME DLL                                    a DLL whose LoadLibraryW alone is timed
// Writes per round and measurement the time of one operation in microseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchLocaleHost.h"
#include "bench/BenchTable.h"
#include "platform/LibraryLoad.h"
#include "platform/StringTable.h"

namespace {

constexpr std::size_t LookupsPerMeasurement = 1000000;
constexpr int LoadsPerRound = 40;

double MicrosecondsNow() {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct TTable {
  std::string Name;
  std::string Library;
  std::string StringTable;
  std::vector<TBenchEntry> Entries;
  TBenchKeys Keys;
  TBenchOrders Orders;
};

struct TProbe {
  std::string Name;
  std::string Path;
};

// Each measurement's time per operation, one figure per round.
using TResults = std::map<std::string, std::vector<double>>;

// The time of one lookup, from enough of them in `order`, round and round.
template <typename TLookup>
double LookupsTime(const std::vector<std::size_t>& order, TLookup lookup) {
  const std::size_t count = (LookupsPerMeasurement / order.size() + 1) * order.size();
  std::size_t misses = 0;
  const double start = MicrosecondsNow();
  for (std::size_t index = 0; index < count; ++index) misses += lookup(order[index % order.size()]) ? 0 : 1;
  const double elapsed = MicrosecondsNow() - start;
  if (misses != 0) BenchFail("a lookup missed");
  return elapsed / static_cast<double>(count);
}

constexpr int TextCapacity = 512;

// LoadLibraryW (the path made wide, as a host's loader does it) and the exports,
// LocaleDLLInitialize and the first lookup by identifier; the uninitialisation and FreeLibrary
// after it are not timed.
double LibraryLoadTime(const TTable& table) {
  const double start = MicrosecondsNow();
  TLibraryHandle module = LibraryLoad(table.Library);
  TLocaleDLLFunctions functions;
  const bool exported = module != nullptr && LocaleDLLFunctionsFind(module, functions).empty();
  bool found = false;
  if (exported && functions.Initialize() == 1) {
    TLocaleDataRecord record{};
    record.ID = table.Entries.front().ID;
    std::uint32_t errorCode = 0;
    found = LocaleDLLQueryCall(functions.DataGet, 0, HostAddressOf(&record), sizeof record, errorCode) == 1;
  }
  const double elapsed = MicrosecondsNow() - start;
  if (exported) functions.UnInitialize();
  LibraryUnload(module);
  if (!found) BenchFail(table.Library + ": the load or its first lookup failed");
  return elapsed;
}

double StringTableLoadTime(const TTable& table) {
  char16_t buffer[TextCapacity];
  const double start = MicrosecondsNow();
  TLibraryHandle module = LibraryLoad(table.StringTable);
  const bool found =
      module != nullptr && StringTableTextCopy(module, table.Entries.front().ID, buffer, TextCapacity) > 0;
  const double elapsed = MicrosecondsNow() - start;
  LibraryUnload(module);
  if (!found) BenchFail(table.Name + ": the string table's load or its first lookup failed");
  return elapsed;
}

double ProbeLoadTime(const TProbe& probe) {
  const double start = MicrosecondsNow();
  TLibraryHandle module = LibraryLoad(probe.Path);
  const double elapsed = MicrosecondsNow() - start;
  if (module == nullptr) BenchFail(probe.Name + ": " + LibraryLoadErrorText());
  LibraryUnload(module);
  return elapsed;
}

// The loads, each timed alone, alternating between the sides: the median of a round's loads.
void LoadsRound(const std::vector<TTable>& tables, const std::vector<TProbe>& probes, TResults& results) {
  std::map<std::string, std::vector<double>> times;
  for (int load = 0; load < LoadsPerRound; ++load) {
    for (const TTable& table : tables) {
      times["Library/Load/" + table.Name].push_back(LibraryLoadTime(table));
      times["StringTable/Load/" + table.Name].push_back(StringTableLoadTime(table));
    }
    for (const TProbe& probe : probes) times["Probe/Load/" + probe.Name].push_back(ProbeLoadTime(probe));
  }
  for (const auto& [name, values] : times) results[name].push_back(Median(values));
}

void LookupsRound(const TTable& table, TResults& results) {
  TBenchLocaleHost host(table.Library);
  if (host.Initialize() != 1) BenchFail(table.Library + ": LocaleDLLInitialize failed");
  TLibraryHandle strings = LibraryLoad(table.StringTable);
  if (strings == nullptr) BenchFail(table.StringTable + ": " + LibraryLoadErrorText());
  const TBenchKey* keys = table.Keys.Keys.data();
  const std::vector<std::size_t>& random = table.Orders.Random;
  const std::string& name = table.Name;
  char16_t buffer[TextCapacity];

  // The library's own part of a load: initialise and the first lookup, the library loaded.
  std::vector<double> initializations;
  for (int load = 0; load < LoadsPerRound; ++load) {
    host.UnInitialize();
    const double start = MicrosecondsNow();
    host.Initialize();
    const bool found = host.IdentifierGet(keys[random.front()]);
    initializations.push_back(MicrosecondsNow() - start);
    if (!found) BenchFail(table.Library + ": the first lookup missed");
  }
  results["Library/Initialize/" + name].push_back(Median(initializations));

  results["Library/ById/" + name].push_back(
      LookupsTime(random, [&](std::size_t index) { return host.IdentifierGet(keys[index]); }));
  results["Library/ByIdSizeFirst/" + name].push_back(
      LookupsTime(random, [&](std::size_t index) { return host.IdentifierSizeFirstGet(keys[index]); }));
  results["StringTable/ById/" + name].push_back(LookupsTime(random, [&](std::size_t index) {
    return StringTableTextCopy(strings, keys[index].ID, buffer, TextCapacity) > 0;
  }));
  results["StringTable/ByIdPointer/" + name].push_back(LookupsTime(random, [&](std::size_t index) {
    const char16_t* text = nullptr;
    return StringTableTextFind(strings, keys[index].ID, text) > 0;
  }));
  for (const auto& [operation, order] :
       {std::pair{"TextPointKeyOrder", &table.Orders.Key}, std::pair{"TextPointWindowOrder", &table.Orders.Window},
        std::pair{"TextPointRandom", &table.Orders.Random}}) {
    results["Library/" + std::string(operation) + "/" + name].push_back(
        LookupsTime(*order, [&](std::size_t index) { return host.TextPointGet(keys[index]); }));
  }
  LibraryUnload(strings);
}

// Both sides must give every text before anything is timed.
void AnswersCheck(const TTable& table) {
  TBenchLocaleHost host(table.Library);
  if (host.Initialize() != 1) BenchFail(table.Library + ": LocaleDLLInitialize failed");
  TLibraryHandle strings = LibraryLoad(table.StringTable);
  if (strings == nullptr) BenchFail(table.StringTable + ": " + LibraryLoadErrorText());
  char16_t buffer[TextCapacity];
  for (std::size_t index : table.Orders.Key) {
    const TBenchEntry& entry = table.Entries[index];
    const TBenchKey& key = table.Keys.Keys[index];
    const std::u16string text = BenchUtf16(entry.Text);
    if (!host.TextPointGet(key) || host.Text() != text)
      BenchFail(table.Library + ": wrong text for \"" + entry.TextPoint + "\"");
    if (!host.IdentifierGet(key) || host.Text() != text || !host.IdentifierSizeFirstGet(key) || host.Text() != text)
      BenchFail(table.Library + ": wrong text for identifier " + std::to_string(entry.ID));
    const int units = StringTableTextCopy(strings, entry.ID, buffer, TextCapacity);
    const char16_t* found = nullptr;
    const int foundUnits = StringTableTextFind(strings, entry.ID, found);
    if (units <= 0 || std::u16string(buffer, units) != text || std::u16string(found, foundUnits) != text)
      BenchFail(table.Name + ": LoadStringW gives a wrong text for identifier " + std::to_string(entry.ID));
  }
  LibraryUnload(strings);
}

void ResultsWrite(const std::string& path, const TResults& results) {
  std::ofstream out(path, std::ios::binary);
  out << "{\n";
  std::size_t written = 0;
  for (const auto& [name, values] : results) {
    out << "  \"" << name << "\": [";
    for (std::size_t index = 0; index < values.size(); ++index) {
      char figure[32];
      std::snprintf(figure, sizeof figure, "%.6g", values[index]);
      out << (index == 0 ? "" : ", ") << figure;
    }
    out << "]" << (++written == results.size() ? "\n" : ",\n");
  }
  out << "}\n";
  out.close();
  if (!out) BenchFail(path + ": cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3)
    BenchFail(
        "usage: LocaleLookupVsStringTableBench OUT.json ROUNDS (table NAME LIBRARY STRINGS DLL | probe NAME DLL)...");
  const std::string output = argv[1];
  const int rounds = std::atoi(argv[2]);
  std::vector<TTable> tables;
  std::vector<TProbe> probes;
  for (int index = 3; index < argc;) {
    const std::string kind = argv[index];
    if (kind == "table" && index + 4 < argc) {
      TTable table;
      table.Name = argv[index + 1];
      table.Library = argv[index + 2];
      table.Entries = BenchTableRead(argv[index + 3]);
      table.StringTable = argv[index + 4];
      table.Keys = BenchKeysBuild(table.Entries);
      table.Orders = BenchOrdersBuild(table.Entries);
      tables.push_back(std::move(table));
      index += 5;
    } else if (kind == "probe" && index + 2 < argc) {
      probes.push_back({argv[index + 1], argv[index + 2]});
      index += 3;
    } else {
      BenchFail("unknown or short argument \"" + kind + "\"");
    }
  }
  if (rounds < 1 || tables.empty()) BenchFail("no rounds or no table");
  for (const TTable& table : tables) AnswersCheck(table);
  TResults results;
  for (int round = 0; round < rounds; ++round) {
    LoadsRound(tables, probes, results);
    for (const TTable& table : tables) LookupsRound(table, results);
    std::fprintf(stderr, "round %d of %d\n", round + 1, rounds);
  }
  ResultsWrite(output, results);
  return 0;
}
