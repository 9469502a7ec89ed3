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
  const std::vector<TImportedMessage> messages = XliffRead(text, "input.xlf", diagnostics);
  for (const TDiagnostic& diagnostic : diagnostics)
    if (!diagnostic.Warning) return 0;
  FuzzImportCheck("input.xlf", messages, size % 2 == 0);
  return 0;
}
