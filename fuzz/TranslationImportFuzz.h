// What the PO and XLIFF importer targets share (each defines FUZZ_TARGET_NAME first): a small reference language,
// written once, that every input is imported against, as `lctool po|xliff import` does.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/exchange/TranslationExchange.h"

// The target's own folder under the temporary one, made on the first call; the same on every
// run, since libFuzzer ends a timed run without the process's exit handlers.
inline const std::filesystem::path& FuzzWorkFolder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path created = std::filesystem::temp_directory_path() / ("lclib-" FUZZ_TARGET_NAME);
    std::filesystem::create_directories(created / "0409");
    std::ofstream(created / "0409/strings.tsv", std::ios::binary)
        << "# Dialog\n1\tDialog - Title\tPage %1 of %2\n2\tDialog - Save button\t&Save\\tCtrl+S\n"
           "3\tDialog - Blank\t\n4\tAbout - OK button\tOK\n";
    return created;
  }();
  return folder;
}

// The import of `messages` must either write a strings source that parses without a fault or
// report an error.
inline void FuzzImportCheck(const std::string& file, const std::vector<TImportedMessage>& messages, bool keepFuzzy) {
  TDiagnostics diagnostics;
  std::size_t written = 0;
  const auto strings =
      ExchangeImport(file, messages, (FuzzWorkFolder() / "0409").string(), keepFuzzy, diagnostics, written);
  if (!strings) {
    for (const TDiagnostic& diagnostic : diagnostics)
      if (!diagnostic.Warning) return;
    std::abort();  // refused without saying why
  }
  TDiagnostics reparsed;
  if (StringsSourceRead(*strings, "imported", reparsed).size() != written || !reparsed.empty()) std::abort();
}
