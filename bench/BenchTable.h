// The strings of a locale as the benchmarks see them: read from a strings source (TSV).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TBenchEntry {
  std::uint32_t ID = 0;
  std::string TextPoint;  // UTF-8, as in the source
  std::string Text;       // UTF-8, escapes replaced
};

// Every entry of a strings source (`identifier<TAB>text point<TAB>text`, `#` comments), in the
// order of the file. Raises std::runtime_error naming the file and line of a malformed entry.
std::vector<TBenchEntry> BenchTableRead(const std::string& path);

// The window of a text point: the part before its first " - ", or all of it.
std::string BenchTextPointWindow(const std::string& textPoint);

// UTF-8 to UTF-16 code units, for comparing with what the library hands out.
std::u16string BenchUtf16(const std::string& utf8);
