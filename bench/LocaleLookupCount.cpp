// A fixed number of lookups of one form, in one order, on one of the benchmarks' tables: the
// program to run under valgrind, whose counts per lookup are those of LookupsCount divided by the
// number of lookups (bench/README.md). The first pass over the order is not counted, so that the
// caches hold what a running host's would.
//   LocaleLookupCount TABLE FORM ORDER COUNT [LIBRARY]
//   TABLE: 550, 10000 or 100000; FORM: id, id-after-text-point (the lookup by identifier made to wait
//   for the host's read of its text point), text-point, gettext, gettext-context, qt or icu;
//   ORDER: random, window or key, or random-keys-cached: random, the host's text points laid out in
//   that order; LIBRARY: another build of the table's library, such as one from before a change
#include <libintl.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchLocaleHost.h"
#include "bench/BenchPeers.h"
#include "bench/BenchTable.h"
#include "bench/LocaleLookupVsGettextBenchTables.h"

namespace {

enum class TForm { Identifier, IdentifierAfterTextPoint, TextPoint, Gettext, Qt, Icu };

struct TLookups {
  TBenchLocaleHost* Host = nullptr;
  TBenchKeys HostKeys;
  TBenchGettextKeys GettextKeys;  // gettext's keys, or the text points as Qt and ICU take them
  TBenchGettextKeys Windows;      // Qt's contexts
  TForm Form;
  TBenchQtTranslator Qt;
  TBenchIcuBundle Icu;

  bool Lookup(std::size_t entry) {
    if (Form == TForm::Identifier) return Host->IdentifierGet(HostKeys.Keys[entry]);
    if (Form == TForm::IdentifierAfterTextPoint) return Host->IdentifierAfterTextPointGet(HostKeys.Keys[entry]);
    if (Form == TForm::TextPoint) return Host->TextPointGet(HostKeys.Keys[entry]);
    const char* key = GettextKeys.At(entry);
    if (Form == TForm::Qt) return Qt.Translate(Windows.At(entry), key);
    if (Form == TForm::Icu) return Icu.StringGet(key);
    return gettext(key) != key;
  }
};

// Not inlined: valgrind counts from its entry (--toggle-collect).
[[gnu::noinline]] std::size_t LookupsCount(TLookups& lookups, const std::vector<std::size_t>& order,
                                           std::size_t count) {
  std::size_t misses = 0;
  for (std::size_t done = 0, position = 0; done < count; ++done) {
    misses += lookups.Lookup(order[position]) ? 0 : 1;
    if (++position == order.size()) position = 0;
  }
  return misses;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr,
                 "usage: LocaleLookupCount TABLE id|id-after-text-point|text-point|gettext|gettext-context|qt|icu "
                 "random|window|key|random-keys-cached "
                 "COUNT "
                 "[LIBRARY]\n");
    return 2;
  }
  const std::string table = argv[1], form = argv[2], orderName = argv[3];
  const std::size_t count = std::strtoul(argv[4], nullptr, 10);
  const TBenchTableFiles* files = nullptr;
  for (const TBenchTableFiles& candidate : BenchTables)
    if (table == candidate.Name) files = &candidate;
  if (files == nullptr) BenchFail("no table " + table);
  if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr) BenchFail("the C.UTF-8 locale is not available");
  unsetenv("LANGUAGE");

  const std::vector<TBenchEntry> entries = BenchTableRead(files->Strings);
  const TBenchOrders orders = BenchOrdersBuild(entries);
  const std::vector<std::size_t>& order = orderName == "key"      ? orders.Key
                                          : orderName == "window" ? orders.Window
                                                                  : orders.Random;
  const bool keysCached = orderName == "random-keys-cached";
  const std::string library = argc == 6 ? argv[5] : files->Library;
  TBenchLocaleHost host(library);
  if (host.Initialize() != 1) BenchFail(library + ": LocaleDLLInitialize failed");
  const TForm lookupForm = form == "id"                    ? TForm::Identifier
                           : form == "id-after-text-point" ? TForm::IdentifierAfterTextPoint
                           : form == "text-point"          ? TForm::TextPoint
                           : form == "qt"                  ? TForm::Qt
                           : form == "icu"                 ? TForm::Icu
                                                           : TForm::Gettext;
  TLookups lookups;
  lookups.Host = &host;
  lookups.HostKeys = keysCached ? BenchKeysInOrderBuild(entries, order) : BenchKeysBuild(entries);
  lookups.Form = lookupForm;
  std::string icuError;
  if (lookupForm == TForm::Qt && !lookups.Qt.Load(files->QtFolder, files->Domain))
    BenchFail(std::string(files->QtFolder) + ": QTranslator cannot load " + files->Domain + ".qm");
  if (lookupForm == TForm::Icu && !lookups.Icu.Open(files->IcuFolder, files->Domain, icuError))
    BenchFail(std::string(files->IcuFolder) + "/" + files->Domain + ".res: " + icuError);
  const char* domain = form == "gettext-context" ? files->ContextDomain : files->Domain;
  bindtextdomain(domain, files->Catalogues);
  bind_textdomain_codeset(domain, "UTF-8");
  textdomain(domain);
  for (const TBenchEntry& entry : entries) {
    lookups.GettextKeys.Add(form == "gettext-context" ? entry.TextPoint + '\004' + std::to_string(entry.ID)
                                                      : entry.TextPoint);
    lookups.Windows.Add(BenchTextPointWindow(entry.TextPoint));
  }
  std::size_t misses = 0;
  for (const std::size_t entry : order) misses += lookups.Lookup(entry) ? 0 : 1;
  const auto start = std::chrono::steady_clock::now();
  misses += LookupsCount(lookups, order, count);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%zu lookups (%s, %s order, %s entries), %zu missed, %.1f ns each\n", count, form.c_str(),
              orderName.c_str(), table.c_str(), misses, seconds * 1e9 / static_cast<double>(count));
  return misses == 0 ? 0 : 1;
}
