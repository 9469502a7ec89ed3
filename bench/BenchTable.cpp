// Reading a strings source for the benchmarks.
#include "bench/BenchTable.h"

#include <fstream>
#include <stdexcept>

#include "tools/TextEscape.h"

std::vector<TBenchEntry> BenchTableRead(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error(path + ": cannot be read");
  std::vector<TBenchEntry> entries;
  std::string line;
  for (std::size_t lineNumber = 1; std::getline(file, line); ++lineNumber) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t first = line.find('\t');
    const std::size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
    std::size_t badOffset = 0;
    const auto text = second == std::string::npos ? std::nullopt : TextUnescape(line.substr(second + 1), badOffset);
    if (!text) throw std::runtime_error(path + ":" + std::to_string(lineNumber) + ": not identifier, text point and text");
    entries.push_back({static_cast<std::uint32_t>(std::stoul(line.substr(0, first))), line.substr(first + 1, second - first - 1), *text});
  }
  return entries;
}

std::string BenchTextPointWindow(const std::string& textPoint) { return textPoint.substr(0, textPoint.find(" - ")); }

std::u16string BenchUtf16(const std::string& utf8) {
  std::u16string units;
  for (std::size_t index = 0; index < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[index]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (int next = 1; next < length && index + next < utf8.size(); ++next)
      point = (point << 6) | (static_cast<unsigned char>(utf8[index + next]) & 0x3F);
    index += length;
    if (point < 0x10000) {
      units.push_back(static_cast<char16_t>(point));
    } else {
      units.push_back(static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF)));
    }
  }
  return units;
}
