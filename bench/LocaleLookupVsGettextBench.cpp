// The library next to GNU gettext on the same strings, each called as its users call it: the
// library through its exports after the loader has loaded it, gettext through dcgettext on a .mo
// catalogue. Measured: the load (LocaleDLLInitialize plus the first string query; bindtextdomain
// plus the first lookup), lookups by identifier (the library only: gettext has none), and lookups
// by text point in the order a host asks for one window's strings and in random order.
#include <benchmark/benchmark.h>
#include <libintl.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchTable.h"
#include "bench/LocaleLookupVsGettextBenchTables.h"
#include "host/LocaleDLLFunctions.h"
#include "include/lclib.h"
#include "platform/LibraryLoad.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "LocaleLookupVsGettextBench: %s\n", what.c_str());
  std::exit(1);
}

// A host of one locale library: loads it through the loader and asks for strings as a host does.
class TLocaleHost {
 public:
  explicit TLocaleHost(const std::string& path) : Library(LibraryLoad(path)) {
    if (Library == nullptr) Fail(path + ": " + LibraryLoadErrorText());
    const std::string missing = LocaleDLLFunctionsFind(Library, Functions);
    if (!missing.empty()) Fail("missing exports " + missing);
  }
  ~TLocaleHost() {
    Functions.UnInitialize();
    LibraryUnload(Library);
  }
  TLocaleHost(const TLocaleHost&) = delete;
  TLocaleHost& operator=(const TLocaleHost&) = delete;

  // One string query into a buffer large enough for every text; true when the entry was found.
  bool TextGet(std::uint32_t id, const std::u16string& textPoint) {
    TLocaleDataRecord record{};
    record.ID = id;
    record.TextPointSize = static_cast<std::uint32_t>(textPoint.size() * 2);
    record.TextPointBuffer = HostAddressOf(textPoint.data());
    record.TextSize = sizeof Buffer;
    record.TextBuffer = HostAddressOf(Buffer);
    std::uint32_t errorCode = 0;
    const bool found = LocaleDLLQueryCall(Functions.DataGet, 0, HostAddressOf(&record), sizeof record, errorCode) == 1;
    TextSize = record.TextSize;
    return found;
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

// One table of strings, served by its locale library and by its gettext catalogue.
struct TBenchSetup {
  TBenchTableFiles Files;
  std::vector<TBenchEntry> Entries;
  std::vector<std::u16string> TextPoints;  // UTF-16, as a host hands them over
  std::vector<std::string> Keys;           // "text point\004identifier", as pgettext builds them
  // Indices of the entries with a text (an empty text is no translation to gettext).
  std::vector<std::size_t> RandomOrder;
  std::vector<std::size_t> WindowOrder;  // windows in random order, each window's strings in a row
  std::vector<std::string> LoadFolders;  // a folder per gettext load, so that each load reads afresh
  std::size_t LoadFoldersUsed = 0;
  std::unique_ptr<TLocaleHost> Host;
};

constexpr int GettextLoadsMax = 200;

std::vector<std::size_t> OrdersBuild(TBenchSetup& setup) {
  std::vector<std::size_t> withText;
  std::map<std::string, std::vector<std::size_t>> byWindow;
  std::vector<std::string> windows;
  for (std::size_t index = 0; index < setup.Entries.size(); ++index) {
    if (setup.Entries[index].Text.empty()) continue;
    withText.push_back(index);
    const std::string window = BenchTextPointWindow(setup.Entries[index].TextPoint);
    if (byWindow[window].empty()) windows.push_back(window);
    byWindow[window].push_back(index);
  }
  std::mt19937 generator(1028);
  setup.RandomOrder = withText;
  std::shuffle(setup.RandomOrder.begin(), setup.RandomOrder.end(), generator);
  std::shuffle(windows.begin(), windows.end(), generator);
  for (const std::string& window : windows)
    setup.WindowOrder.insert(setup.WindowOrder.end(), byWindow[window].begin(), byWindow[window].end());
  return withText;
}

void GettextBind(const TBenchSetup& setup, const std::string& folder) {
  if (bindtextdomain(setup.Files.Domain, folder.c_str()) == nullptr ||
      bind_textdomain_codeset(setup.Files.Domain, "UTF-8") == nullptr)
    Fail(std::string("bindtextdomain failed for ") + setup.Files.Domain);
}

// Loads both sides and checks that each hands out every text of the table, so that no figure comes
// from a lookup that missed.
std::unique_ptr<TBenchSetup> SetupBuild(const TBenchTableFiles& files, const std::filesystem::path& loadRoot) {
  auto setup = std::make_unique<TBenchSetup>();
  setup->Files = files;
  setup->Entries = BenchTableRead(files.Strings);
  for (const TBenchEntry& entry : setup->Entries) {
    setup->TextPoints.push_back(BenchUtf16(entry.TextPoint));
    setup->Keys.push_back(entry.TextPoint + '\004' + std::to_string(entry.ID));
  }
  const std::vector<std::size_t> withText = OrdersBuild(*setup);

  setup->Host = std::make_unique<TLocaleHost>(files.Library);
  if (setup->Host->Initialize() != 1) Fail(std::string(files.Library) + ": LocaleDLLInitialize failed");
  GettextBind(*setup, files.Catalogues);
  for (std::size_t index : withText) {
    const TBenchEntry& entry = setup->Entries[index];
    if (!setup->Host->TextGet(0, setup->TextPoints[index]) || setup->Host->Text() != BenchUtf16(entry.Text))
      Fail(std::string(files.Library) + ": wrong text for \"" + entry.TextPoint + "\"");
    if (!setup->Host->TextGet(entry.ID, {}) || setup->Host->Text() != BenchUtf16(entry.Text))
      Fail(std::string(files.Library) + ": wrong text for identifier " + std::to_string(entry.ID));
    const char* translated = dcgettext(files.Domain, setup->Keys[index].c_str(), LC_MESSAGES);
    if (std::strcmp(translated, entry.Text.c_str()) != 0)
      Fail(std::string("gettext gives \"") + translated + "\" for \"" + entry.TextPoint + "\", not its translation");
  }

  const std::filesystem::path loadFolders = loadRoot / files.Name;
  std::filesystem::create_directories(loadFolders);
  for (int load = 0; load < GettextLoadsMax; ++load) {
    const std::filesystem::path folder = loadFolders / std::to_string(load);
    std::filesystem::create_directory_symlink(files.Catalogues, folder);
    setup->LoadFolders.push_back(folder.string());
  }
  return setup;
}

// One lookup per iteration, walking the order round and round.
template <typename TLookup>
void LookupsRun(benchmark::State& state, const std::vector<std::size_t>& order, TLookup lookup) {
  std::size_t position = 0;
  std::int64_t misses = 0;
  for (auto _ : state) {
    misses += lookup(order[position]) ? 0 : 1;
    if (++position == order.size()) position = 0;
  }
  if (misses != 0) state.SkipWithError("a lookup missed");
  state.SetItemsProcessed(state.iterations());
}

void LibraryLoadRun(benchmark::State& state, TBenchSetup& setup) {
  const std::uint32_t firstId = setup.Entries.front().ID;
  std::int64_t misses = 0;
  for (auto _ : state) {
    state.PauseTiming();
    setup.Host->UnInitialize();
    state.ResumeTiming();
    setup.Host->Initialize();
    misses += setup.Host->TextGet(firstId, {}) ? 0 : 1;
  }
  if (misses != 0) state.SkipWithError("the first query missed");
}

// After each load, the slowest and the median of the first lookups by text point (random order),
// each timed alone: work that a load leaves to the first lookups shows as a slow one.
void LibraryFirstLookupsRun(benchmark::State& state, TBenchSetup& setup) {
  constexpr std::size_t Lookups = 64;
  const std::uint32_t firstId = setup.Entries.front().ID;
  std::vector<double> slowest;
  std::vector<double> medians;
  for (auto _ : state) {
    setup.Host->UnInitialize();
    setup.Host->Initialize();
    if (!setup.Host->TextGet(firstId, {})) state.SkipWithError("the first query missed");
    std::vector<double> times;
    for (std::size_t index = 0; index < Lookups; ++index) {
      const std::size_t entry = setup.RandomOrder[index % setup.RandomOrder.size()];
      const auto start = std::chrono::steady_clock::now();
      const bool found = setup.Host->TextGet(0, setup.TextPoints[entry]);
      times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
      if (!found) state.SkipWithError("a lookup missed");
    }
    std::sort(times.begin(), times.end());
    slowest.push_back(times.back());
    medians.push_back(times[times.size() / 2]);
  }
  std::sort(slowest.begin(), slowest.end());
  std::sort(medians.begin(), medians.end());
  state.counters["SlowestLookupMicroseconds"] = slowest[slowest.size() / 2];
  state.counters["MedianLookupMicroseconds"] = medians[medians.size() / 2];
}

// The heap in use: the arena's blocks and the large blocks that malloc maps on their own, which
// the arena's figure leaves out.
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The heap that a load leaves in use, per entry, next to the size of gettext's catalogue file,
// which gettext maps whole.
void LibraryMemoryRun(benchmark::State& state, TBenchSetup& setup) {
  const std::uint32_t firstId = setup.Entries.front().ID;
  double heapBytes = 0;
  for (auto _ : state) {
    setup.Host->UnInitialize();
    const std::size_t before = HeapInUse();
    setup.Host->Initialize();
    if (!setup.Host->TextGet(firstId, {})) state.SkipWithError("the first query missed");
    heapBytes = static_cast<double>(HeapInUse()) - static_cast<double>(before);
  }
  const std::filesystem::path catalogue = std::filesystem::path(setup.Files.Catalogues) / "C.UTF-8" / "LC_MESSAGES" /
                                          (std::string(setup.Files.Domain) + ".mo");
  const double entries = static_cast<double>(setup.Entries.size());
  state.counters["LibraryBytesPerEntry"] = heapBytes / entries;
  state.counters["CatalogueBytesPerEntry"] = static_cast<double>(std::filesystem::file_size(catalogue)) / entries;
}

void GettextLoadRun(benchmark::State& state, TBenchSetup& setup) {
  const char* firstKey = setup.Keys[setup.RandomOrder.front()].c_str();
  std::int64_t misses = 0;
  for (auto _ : state) {
    if (setup.LoadFoldersUsed == setup.LoadFolders.size()) {
      state.SkipWithError("no fresh catalogue folder left");
      break;
    }
    GettextBind(setup, setup.LoadFolders[setup.LoadFoldersUsed++]);
    misses += dcgettext(setup.Files.Domain, firstKey, LC_MESSAGES) == firstKey ? 1 : 0;
  }
  GettextBind(setup, setup.Files.Catalogues);
  if (misses != 0) state.SkipWithError("the first lookup missed");
}

void BenchmarksRegister(TBenchSetup& setup) {
  const std::string size = setup.Files.Name;
  const auto named = [&](const char* side, const char* operation) {
    return std::string(side) + "/" + operation + "/" + size;
  };
  const auto unit = [](benchmark::internal::Benchmark* benchmark) { benchmark->Unit(benchmark::kMicrosecond); };
  TBenchSetup* table = &setup;

  unit(benchmark::RegisterBenchmark(named("Library", "Load").c_str(),
                                    [table](benchmark::State& state) { LibraryLoadRun(state, *table); }));
  // gettext keeps every catalogue it loaded until the process ends: a fixed number of loads.
  unit(benchmark::RegisterBenchmark(named("Gettext", "Load").c_str(), [table](benchmark::State& state) {
         GettextLoadRun(state, *table);
       })->Iterations(table->Entries.size() > 1000 ? 20 : 100));
  unit(benchmark::RegisterBenchmark(named("Library", "FirstLookups").c_str(), [table](benchmark::State& state) {
         LibraryFirstLookupsRun(state, *table);
       })->Iterations(table->Entries.size() > 1000 ? 5 : 50));
  unit(benchmark::RegisterBenchmark(named("Library", "Memory").c_str(), [table](benchmark::State& state) {
         LibraryMemoryRun(state, *table);
       })->Iterations(1));
  unit(benchmark::RegisterBenchmark(named("Library", "ById").c_str(), [table](benchmark::State& state) {
    LookupsRun(state, table->RandomOrder,
               [table](std::size_t index) { return table->Host->TextGet(table->Entries[index].ID, {}); });
  }));
  for (const auto& [operation, order] :
       {std::pair{"TextPointWindowOrder", &setup.WindowOrder}, std::pair{"TextPointRandom", &setup.RandomOrder}}) {
    unit(benchmark::RegisterBenchmark(named("Library", operation).c_str(), [table, order](benchmark::State& state) {
      LookupsRun(state, *order,
                 [table](std::size_t index) { return table->Host->TextGet(0, table->TextPoints[index]); });
    }));
    unit(benchmark::RegisterBenchmark(named("Gettext", operation).c_str(), [table, order](benchmark::State& state) {
      LookupsRun(state, *order, [table](std::size_t index) {
        const char* key = table->Keys[index].c_str();
        const char* translated = dcgettext(table->Files.Domain, key, LC_MESSAGES);
        benchmark::DoNotOptimize(translated);
        return translated != key;
      });
    }));
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  // glibc translates only under a locale other than C; its catalogues then lie in a folder named
  // after that locale. LANGUAGE would send it to other folders.
  if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr) Fail("the C.UTF-8 locale is not available");
  unsetenv("LANGUAGE");

  char loadRootTemplate[] = "/tmp/lclib-gettext-loads-XXXXXX";
  if (mkdtemp(loadRootTemplate) == nullptr) Fail("no temporary folder");
  const std::filesystem::path loadRoot(loadRootTemplate);

  std::vector<std::unique_ptr<TBenchSetup>> setups;
  for (const TBenchTableFiles& files : BenchTables) {
    setups.push_back(SetupBuild(files, loadRoot));
    BenchmarksRegister(*setups.back());
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(loadRoot);
  return 0;
}
