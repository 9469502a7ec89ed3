// The library next to GNU gettext, Qt and ICU on the same strings, each called as its users call
// it: the library through its exports after the loader has loaded it; gettext as gettext(text
// point) on a .mo catalogue whose msgids are the text points, and beside it with the longer keys
// that pgettext builds ("text point\004identifier"); Qt's QTranslator::translate(window, text
// point) on a .qm from lrelease; ICU's ures_getStringByKey(text point) on a bundle from genrb.
// Measured: the load (LocaleDLLInitialize plus the first string query, and the same after dlopen;
// each peer's opening of its file plus the first lookup), lookups by identifier (the library only: the peers have
// none), and lookups by text point in key order, in the order a host asks for one window's strings after another, and
// in random order.
#include <benchmark/benchmark.h>
#include <libintl.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchLocaleHost.h"
#include "bench/BenchPeers.h"
#include "bench/BenchTable.h"
#include "bench/LocaleLookupVsGettextBenchTables.h"

namespace {

constexpr int LoadsMax = 200;

struct TBenchLoadFolders {
  std::vector<std::string> Folders;
  std::size_t Used = 0;
  // Links to `target` that no load has read yet.
  void Make(const std::filesystem::path& root, const std::string& target) {
    std::filesystem::create_directories(root);
    for (int load = 0; load < LoadsMax; ++load) {
      const std::filesystem::path folder = root / std::to_string(load);
      std::filesystem::create_directory_symlink(target, folder);
      Folders.push_back(folder.string());
    }
  }
  const std::string* Next() { return Used == Folders.size() ? nullptr : &Folders[Used++]; }
};

// One table of strings, served by its locale library, by its two gettext catalogues, by a .qm and by
// an ICU bundle.
struct TBenchSetup {
  TBenchTableFiles Files;
  std::vector<TBenchEntry> Entries;
  TBenchKeys HostKeys;            // UTF-16, as a host hands them over
  TBenchKeys HostKeysAsked;       // the same laid out in random order, the order that they are asked in
  TBenchGettextKeys Keys;         // the text point, as gettext(text point) takes it
  TBenchGettextKeys ContextKeys;  // "text point\004identifier", as pgettext builds them
  TBenchGettextKeys Windows;      // each text point's window, Qt's context
  TBenchOrders Orders;
  // A folder per load of gettext and of ICU, which keep what they opened by its path, so that each
  // load reads afresh.
  TBenchLoadFolders GettextFolders;
  TBenchLoadFolders IcuFolders;
  std::unique_ptr<TBenchLocaleHost> Host;
  TBenchQtTranslator Qt;
  TBenchIcuBundle Icu;

  bool TextPointGet(std::size_t entry) { return Host->TextPointGet(HostKeys.Keys[entry]); }
  bool IdentifierGet(std::size_t entry) { return Host->IdentifierGet(HostKeys.Keys[entry]); }
  bool IdentifierAfterTextPointGet(std::size_t entry) {
    return Host->IdentifierAfterTextPointGet(HostKeys.Keys[entry]);
  }
};

void GettextBind(const char* domain, const std::string& folder) {
  if (bindtextdomain(domain, folder.c_str()) == nullptr || bind_textdomain_codeset(domain, "UTF-8") == nullptr)
    BenchFail(std::string("bindtextdomain failed for ") + domain);
}

// Loads both sides and checks that each hands out every text of the table, so that no figure comes
// from a lookup that missed.
std::unique_ptr<TBenchSetup> SetupBuild(const TBenchTableFiles& files, const std::filesystem::path& loadRoot) {
  auto setup = std::make_unique<TBenchSetup>();
  setup->Files = files;
  setup->Entries = BenchTableRead(files.Strings);
  setup->HostKeys = BenchKeysBuild(setup->Entries);
  for (const TBenchEntry& entry : setup->Entries) {
    setup->Keys.Add(entry.TextPoint);
    setup->ContextKeys.Add(entry.TextPoint + '\004' + std::to_string(entry.ID));
    setup->Windows.Add(BenchTextPointWindow(entry.TextPoint));
  }
  setup->Orders = BenchOrdersBuild(setup->Entries);
  setup->HostKeysAsked = BenchKeysInOrderBuild(setup->Entries, setup->Orders.Random);

  setup->Host = std::make_unique<TBenchLocaleHost>(files.Library);
  if (setup->Host->Initialize() != 1) BenchFail(std::string(files.Library) + ": LocaleDLLInitialize failed");
  GettextBind(files.Domain, files.Catalogues);
  GettextBind(files.ContextDomain, files.Catalogues);
  if (!setup->Qt.Load(files.QtFolder, files.Domain))
    BenchFail(std::string(files.QtFolder) + "/" + files.Domain + ".qm: QTranslator cannot load it");
  std::string icuError;
  if (!setup->Icu.Open(files.IcuFolder, files.Domain, icuError))
    BenchFail(std::string(files.IcuFolder) + "/" + files.Domain + ".res: " + icuError);
  for (std::size_t index : setup->Orders.Key) {
    const TBenchEntry& entry = setup->Entries[index];
    if (!setup->TextPointGet(index) || setup->Host->Text() != BenchUtf16(entry.Text))
      BenchFail(std::string(files.Library) + ": wrong text for \"" + entry.TextPoint + "\"");
    if (!setup->IdentifierGet(index) || setup->Host->Text() != BenchUtf16(entry.Text))
      BenchFail(std::string(files.Library) + ": wrong text for identifier " + std::to_string(entry.ID));
    for (const auto& [domain, key] : {std::pair{files.Domain, setup->Keys.At(index)},
                                      std::pair{files.ContextDomain, setup->ContextKeys.At(index)}}) {
      const char* translated = dcgettext(domain, key, LC_MESSAGES);
      if (std::strcmp(translated, entry.Text.c_str()) != 0)
        BenchFail(std::string("gettext gives \"") + translated + "\" for \"" + entry.TextPoint + "\" in " + domain);
    }
    if (setup->Qt.TranslatedText(setup->Windows.At(index), setup->Keys.At(index)) != BenchUtf16(entry.Text))
      BenchFail("Qt gives a wrong text for \"" + entry.TextPoint + "\"");
    if (setup->Icu.StringText(setup->Keys.At(index)) != BenchUtf16(entry.Text))
      BenchFail("ICU gives a wrong text for \"" + entry.TextPoint + "\"");
  }

  setup->GettextFolders.Make(loadRoot / files.Name / "gettext", files.Catalogues);
  setup->IcuFolders.Make(loadRoot / files.Name / "icu", files.IcuFolder);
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
    misses += setup.Host->TextGet(firstId, nullptr, 0) ? 0 : 1;
  }
  if (misses != 0) state.SkipWithError("the first query missed");
}

// The load with the loader counted: dlopen of the library, its exports looked up,
// LocaleDLLInitialize and the first string query. The benchmark's own handle is let go first, so
// that each load maps the library afresh; the uninitialisation and dlclose after each are not timed.
void LibraryLoadWithLoaderRun(benchmark::State& state, TBenchSetup& setup) {
  setup.Host.reset();
  const std::uint32_t firstId = setup.Entries.front().ID;
  std::int64_t misses = 0;
  for (auto _ : state) {
    TLibraryHandle library = LibraryLoad(setup.Files.Library);
    TLocaleDLLFunctions functions;
    bool found = false;
    if (library != nullptr && LocaleDLLFunctionsFind(library, functions).empty() && functions.Initialize() == 1) {
      TLocaleDataRecord record{};
      record.ID = firstId;
      std::uint32_t errorCode = 0;
      found = LocaleDLLQueryCall(functions.DataGet, 0, HostAddressOf(&record), sizeof record, errorCode) == 1;
    }
    state.PauseTiming();
    if (functions.UnInitialize != nullptr) functions.UnInitialize();
    LibraryUnload(library);
    state.ResumeTiming();
    misses += found ? 0 : 1;
  }
  setup.Host = std::make_unique<TBenchLocaleHost>(setup.Files.Library);
  if (setup.Host->Initialize() != 1) state.SkipWithError("the library does not initialise again");
  if (misses != 0) state.SkipWithError("a load or its first query failed");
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
    if (!setup.Host->TextGet(firstId, nullptr, 0)) state.SkipWithError("the first query missed");
    std::vector<double> times;
    for (std::size_t index = 0; index < Lookups; ++index) {
      const std::size_t entry = setup.Orders.Random[index % setup.Orders.Random.size()];
      const auto start = std::chrono::steady_clock::now();
      const bool found = setup.TextPointGet(entry);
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

// The heap that a load leaves in use, per entry, next to what each side's file takes per entry: the
// library's string data and its index, gettext's catalogue, the .qm and the ICU bundle, each of
// which its runtime maps whole.
void LibraryMemoryRun(benchmark::State& state, TBenchSetup& setup) {
  const std::uint32_t firstId = setup.Entries.front().ID;
  double heapBytes = 0;
  for (auto _ : state) {
    setup.Host->UnInitialize();
    const std::size_t before = HeapInUse();
    setup.Host->Initialize();
    if (!setup.Host->TextGet(firstId, nullptr, 0)) state.SkipWithError("the first query missed");
    heapBytes = static_cast<double>(HeapInUse()) - static_cast<double>(before);
  }
  const std::filesystem::path catalogue = std::filesystem::path(setup.Files.Catalogues) / "C.UTF-8" / "LC_MESSAGES" /
                                          (std::string(setup.Files.Domain) + ".mo");
  const double entries = static_cast<double>(setup.Entries.size());
  state.counters["LibraryBytesPerEntry"] = heapBytes / entries;
  state.counters["CatalogueBytesPerEntry"] = static_cast<double>(std::filesystem::file_size(catalogue)) / entries;
  const std::filesystem::path data(setup.Files.StringData);
  state.counters["StringDataBytesPerEntry"] =
      static_cast<double>(std::filesystem::file_size(data / "LocaleAxisSingle.bin") +
                          std::filesystem::file_size(data / "LocaleAxisSingleIndex.bin")) /
      entries;
  const std::string name = setup.Files.Domain;
  state.counters["QtFileBytesPerEntry"] =
      static_cast<double>(std::filesystem::file_size(std::filesystem::path(setup.Files.QtFolder) / (name + ".qm"))) /
      entries;
  state.counters["IcuFileBytesPerEntry"] =
      static_cast<double>(std::filesystem::file_size(std::filesystem::path(setup.Files.IcuFolder) / (name + ".res"))) /
      entries;
}

void GettextLoadRun(benchmark::State& state, TBenchSetup& setup) {
  const char* firstKey = setup.Keys.At(setup.Orders.Random.front());
  std::int64_t misses = 0;
  textdomain(setup.Files.Domain);
  for (auto _ : state) {
    const std::string* folder = setup.GettextFolders.Next();
    if (folder == nullptr) {
      state.SkipWithError("no fresh catalogue folder left");
      break;
    }
    GettextBind(setup.Files.Domain, *folder);
    misses += gettext(firstKey) == firstKey ? 1 : 0;
  }
  GettextBind(setup.Files.Domain, setup.Files.Catalogues);
  if (misses != 0) state.SkipWithError("the first lookup missed");
}

// gettext as a host calls it, the domain chosen once with textdomain.
void GettextLookupsRun(benchmark::State& state, const char* domain, const TBenchGettextKeys& keys,
                       const std::vector<std::size_t>& order) {
  textdomain(domain);
  LookupsRun(state, order, [&keys](std::size_t index) {
    const char* key = keys.At(index);
    const char* translated = gettext(key);
    benchmark::DoNotOptimize(translated);
    return translated != key;
  });
}

// A new QTranslator, its load of the .qm and the first lookup; the one before is destroyed untimed.
void QtLoadRun(benchmark::State& state, TBenchSetup& setup) {
  const std::size_t first = setup.Orders.Random.front();
  std::int64_t misses = 0;
  for (auto _ : state) {
    state.PauseTiming();
    setup.Qt.Unload();
    state.ResumeTiming();
    misses += setup.Qt.Load(setup.Files.QtFolder, setup.Files.Domain) &&
                      setup.Qt.Translate(setup.Windows.At(first), setup.Keys.At(first))
                  ? 0
                  : 1;
  }
  if (misses != 0) state.SkipWithError("a load or its first lookup failed");
}

// ures_openDirect of the bundle and the first lookup, from a folder that no load has opened.
void IcuLoadRun(benchmark::State& state, TBenchSetup& setup) {
  const char* firstKey = setup.Keys.At(setup.Orders.Random.front());
  std::int64_t misses = 0;
  std::string error;
  for (auto _ : state) {
    state.PauseTiming();
    setup.Icu.Close();
    const std::string* folder = setup.IcuFolders.Next();
    if (folder == nullptr) {
      state.SkipWithError("no fresh bundle folder left");
      break;
    }
    state.ResumeTiming();
    misses += setup.Icu.Open(*folder, setup.Files.Domain, error) && setup.Icu.StringGet(firstKey) ? 0 : 1;
  }
  if (misses != 0) state.SkipWithError("a load or its first lookup failed");
  if (!setup.Icu.Open(setup.Files.IcuFolder, setup.Files.Domain, error)) state.SkipWithError("the bundle is gone");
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
  unit(benchmark::RegisterBenchmark(named("Library", "LoadWithLoader").c_str(), [table](benchmark::State& state) {
         LibraryLoadWithLoaderRun(state, *table);
       })->Iterations(200));
  // gettext keeps every catalogue it loaded until the process ends: a fixed number of loads.
  unit(benchmark::RegisterBenchmark(named("Gettext", "Load").c_str(), [table](benchmark::State& state) {
         GettextLoadRun(state, *table);
       })->Iterations(table->Entries.size() > 1000 ? 20 : 100));
  unit(benchmark::RegisterBenchmark(named("Qt", "Load").c_str(),
                                    [table](benchmark::State& state) { QtLoadRun(state, *table); }));
  // ICU too keeps what it opened: a fixed number of loads.
  unit(benchmark::RegisterBenchmark(named("Icu", "Load").c_str(), [table](benchmark::State& state) {
         IcuLoadRun(state, *table);
       })->Iterations(table->Entries.size() > 1000 ? 20 : 100));
  unit(benchmark::RegisterBenchmark(named("Library", "FirstLookups").c_str(), [table](benchmark::State& state) {
         LibraryFirstLookupsRun(state, *table);
       })->Iterations(table->Entries.size() > 1000 ? 5 : 50));
  unit(benchmark::RegisterBenchmark(named("Library", "Memory").c_str(), [table](benchmark::State& state) {
         LibraryMemoryRun(state, *table);
       })->Iterations(1));
  unit(benchmark::RegisterBenchmark(named("Library", "ById").c_str(), [table](benchmark::State& state) {
    LookupsRun(state, table->Orders.Random, [table](std::size_t index) { return table->IdentifierGet(index); });
  }));
  unit(benchmark::RegisterBenchmark(named("Library", "ByIdAfterTextPoint").c_str(), [table](benchmark::State& state) {
    LookupsRun(state, table->Orders.Random,
               [table](std::size_t index) { return table->IdentifierAfterTextPointGet(index); });
  }));
  for (const auto& [operation, order] :
       {std::pair{"TextPointKeyOrder", &setup.Orders.Key}, std::pair{"TextPointWindowOrder", &setup.Orders.Window},
        std::pair{"TextPointRandom", &setup.Orders.Random}}) {
    unit(benchmark::RegisterBenchmark(named("Library", operation).c_str(), [table, order](benchmark::State& state) {
      LookupsRun(state, *order, [table](std::size_t index) { return table->TextPointGet(index); });
    }));
    unit(benchmark::RegisterBenchmark(named("Gettext", operation).c_str(), [table, order](benchmark::State& state) {
      GettextLookupsRun(state, table->Files.Domain, table->Keys, *order);
    }));
    unit(benchmark::RegisterBenchmark(
        named("GettextContext", operation).c_str(), [table, order](benchmark::State& state) {
          GettextLookupsRun(state, table->Files.ContextDomain, table->ContextKeys, *order);
        }));
    unit(benchmark::RegisterBenchmark(named("Qt", operation).c_str(), [table, order](benchmark::State& state) {
      LookupsRun(state, *order, [table](std::size_t index) {
        return table->Qt.Translate(table->Windows.At(index), table->Keys.At(index));
      });
    }));
    unit(benchmark::RegisterBenchmark(named("Icu", operation).c_str(), [table, order](benchmark::State& state) {
      LookupsRun(state, *order, [table](std::size_t index) { return table->Icu.StringGet(table->Keys.At(index)); });
    }));
  }
  // Random order again, the host's text points read from the cache: what the library's own reads
  // cost, against the lookup by identifier.
  unit(benchmark::RegisterBenchmark(
      named("Library", "TextPointRandomKeysCached").c_str(), [table](benchmark::State& state) {
        LookupsRun(state, table->Orders.Random,
                   [table](std::size_t index) { return table->Host->TextPointGet(table->HostKeysAsked.Keys[index]); });
      }));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  // glibc translates only under a locale other than C; its catalogues then lie in a folder named
  // after that locale. LANGUAGE would send it to other folders.
  if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr) BenchFail("the C.UTF-8 locale is not available");
  unsetenv("LANGUAGE");

  char loadRootTemplate[] = "/tmp/lclib-gettext-loads-XXXXXX";
  if (mkdtemp(loadRootTemplate) == nullptr) BenchFail("no temporary folder");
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
