// What the PO and XLIFF importer targets share (each defines FUZZ_TARGET_NAME first): a small reference language,
// and a language folder written once, that every input is merged into, as `lctool po|xliff import` does.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/checks/TranslationStates.h"
#include "tools/exchange/TranslationExchange.h"

// The target's own folder under the temporary one, made on the first call; the same on every
// run, since libFuzzer ends a timed run without the process's exit handlers.
inline const std::filesystem::path& FuzzWorkFolder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path created = std::filesystem::temp_directory_path() / ("lclib-" FUZZ_TARGET_NAME);
    std::filesystem::create_directories(created / "0409");
    std::filesystem::create_directories(created / "0404");
    std::filesystem::copy_file(LCLIB_PROGRAM_TOML, created / "program.toml",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(created / "0409/locale.toml", std::ios::binary)
        << "ID = 0x0409\nTranslatedBy = 0\nNameOnEnglish = \"English\"\nNameOnLocal = \"English\"\n"
           "MicrosoftName = \"English - United States\"\n";
    std::ofstream(created / "0404/locale.toml", std::ios::binary)
        << "ID = 0x0404\nTranslatedBy = 0\nLanguage = \"zh-TW\"\nNameOnEnglish = \"Chinese\"\nNameOnLocal = \"中文\"\n"
           "MicrosoftName = \"Chinese - Taiwan\"\n";
    std::ofstream(created / "0409/strings.tsv", std::ios::binary)
        << "# Dialog\n1\tDialog - Title\tPage %1 of %2\n2\tDialog - Save button\t&Save\\tCtrl+S\n"
           "3\tDialog - Blank\t\n4\tAbout - OK button\tOK\n";
    return created;
  }();
  return folder;
}

// The merge of `file` must either report an error or give a master whose every current message
// is a string of the reference, checked without an error.
inline void FuzzImportCheck(const TImportedFile& file) {
  TDiagnostics diagnostics;
  TLanguageMaster language;
  if (!LanguageMasterLoad((FuzzWorkFolder() / "0404").string(), (FuzzWorkFolder() / "0409").string(), language,
                          diagnostics))
    std::abort();
  TImportSummary summary;
  if (!ImportMerge(language, file, summary, diagnostics)) {
    for (const TDiagnostic& diagnostic : diagnostics)
      if (!diagnostic.Warning) return;
    std::abort();  // refused without saying why
  }
  TDiagnostics checked;
  TranslationStatesCollect(language.Master, language.Reference, checked);
  for (const TDiagnostic& diagnostic : checked)
    if (!diagnostic.Warning) std::abort();
}
