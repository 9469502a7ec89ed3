// Fuzzes the PO importer: the PO reader, then the import against a reference.
#include <cstddef>
#include <cstdint>
#include <fstream>

#define FUZZ_TARGET_NAME "PoImportFuzz"
#include "TranslationImportFuzz.h"
#include "tools/exchange/PoExchange.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = (FuzzWorkFolder() / "input.po").string();
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  TDiagnostics diagnostics;
  TImportedFile file;
  if (!PoFileRead(path, file, diagnostics)) return 0;  // the command stops here and writes nothing
  FuzzImportCheck(file);
  return 0;
}
