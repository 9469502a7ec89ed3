// What the library-wide lock costs a host that calls from one thread: the lock taken and released
// alone, and beside it the cheapest export, which takes it once, and a string lookup through the
// loaded library, which the index answers without it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/LocaleDLLFunctions.h"
#include "include/lclib.h"
#include "platform/LibraryLoad.h"
#include "platform/LibraryLock.h"

namespace {

void LibraryLockUncontended(benchmark::State& state) {
  for (auto _ : state) {
    LibraryLockAcquire();
    LibraryLockRelease();
  }
}
BENCHMARK(LibraryLockUncontended);

// The shipped library, loaded and initialised once for the exports' measurements.
struct TLoadedLibrary {
  TLoadedLibrary() : Library(LibraryLoad(LCLIB_LIBRARY_PATH)) {
    if (Library == nullptr || !LocaleDLLFunctionsFind(Library, Functions).empty() || Functions.Initialize() != 1) {
      std::fprintf(stderr, "LibraryLockBench: %s: %s\n", LCLIB_LIBRARY_PATH, LibraryLoadErrorText().c_str());
      std::exit(1);
    }
  }
  TLibraryHandle Library;
  TLocaleDLLFunctions Functions;
};

TLoadedLibrary& Loaded() {
  static TLoadedLibrary loaded;
  return loaded;
}

// The export that does nothing but take the lock and return 2.
void ProtocolVersionGet(benchmark::State& state) {
  const TLocaleDLLLifecycleFunction versionGet = Loaded().Functions.ProtocolVersionGet;
  for (auto _ : state) benchmark::DoNotOptimize(versionGet());
}
BENCHMARK(ProtocolVersionGet);

// A lookup by identifier of the entry in the middle of the list, its text copied out.
void LocaleDataGetByIdentifier(benchmark::State& state) {
  char16_t buffer[256];
  std::uint32_t errorCode = 0;
  for (auto _ : state) {
    TLocaleDataRecord record{};
    record.ID = 331;
    record.TextSize = sizeof buffer;
    record.TextBuffer = HostAddressOf(buffer);
    if (LocaleDLLQueryCall(Loaded().Functions.DataGet, 0, HostAddressOf(&record), sizeof record, errorCode) != 1)
      state.SkipWithError("identifier 331 not found");
  }
}
BENCHMARK(LocaleDataGetByIdentifier);

}  // namespace

BENCHMARK_MAIN();
