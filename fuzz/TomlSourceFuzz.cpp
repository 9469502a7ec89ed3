// Fuzzes the readers of the locale and program descriptions: the pass over the text before the
// TOML parser (depth, open strings), the parser, and the typed reading of the keys. Nothing may
// overflow the stack however deep the input nests, and a refusal always says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/sources/LocaleSource.h"
#include "tools/sources/ProgramSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TDiagnostics diagnostics;
  TLocaleInfoData locale;
  if (!LocaleSourceParse(text, "locale.toml", locale, diagnostics, nullptr, nullptr) && diagnostics.empty())
    std::abort();
  diagnostics.clear();
  TProgramInfoData program{};
  if (!ProgramSourceParse(text, "program.toml", program, diagnostics) && diagnostics.empty()) std::abort();
  return 0;
}
