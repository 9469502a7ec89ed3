// Reading a strings source for the benchmarks, with the packer's own parser.
#include "bench/BenchTable.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tools/common/Utf8Text.h"
#include "tools/sources/StringsSource.h"

std::vector<TBenchEntry> BenchTableRead(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error(path + ": cannot be read");
  const std::string source((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  TDiagnostics diagnostics;
  const std::vector<TLocaleStringData> parsed = StringsSourceParse(source, path, diagnostics);
  if (!diagnostics.empty()) throw std::runtime_error(DiagnosticText(diagnostics.front()));
  std::vector<TBenchEntry> entries;
  bool lossless = true;
  for (const TLocaleStringData& entry : parsed)
    entries.push_back({entry.ID, Utf16Encode(entry.TextPoint, lossless), Utf16Encode(entry.Text, lossless)});
  return entries;
}

std::string BenchTextPointWindow(const std::string& textPoint) { return textPoint.substr(0, textPoint.find(" - ")); }

std::u16string BenchUtf16(const std::string& utf8) {
  std::size_t badOffset = 0;
  // The texts come from a parsed source, so they are valid UTF-8.
  return Utf8Decode(utf8, badOffset).value_or(std::u16string());
}
