// Fuzzes the XLIFF importer: pugixml's parse and the trans-unit reader, then the import against a
// reference.
#include <cstddef>
#include <cstdint>
#include <string>

#define FUZZ_TARGET_NAME "XliffImportFuzz"
#include "TranslationImportFuzz.h"
#include "tools/exchange/XliffExchange.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TDiagnostics diagnostics;
  TImportedFile file;
  if (!XliffRead(text, "input.xlf", file, diagnostics)) return 0;
  FuzzImportCheck(file);
  return 0;
}
