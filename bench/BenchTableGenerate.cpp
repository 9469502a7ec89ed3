// Writes the benchmarks' data: a synthetic strings source shaped like the shipped one, and the GNU
// gettext catalogue source (.po) of any strings source.
//   BenchTableGenerate strings COUNT OUT.tsv   COUNT entries, 100 to a window, ascending identifiers
//   BenchTableGenerate po IN.tsv OUT.po        text point as msgid, text as msgstr
//   BenchTableGenerate po-context IN.tsv OUT.po text point as msgctxt, identifier as msgid, text as msgstr
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "bench/BenchTable.h"
#include "tools/common/TextEscape.h"

namespace {

// Short texts of the library's language, drawn from a fixed pool so that every run writes the same
// data.
std::string SyntheticText(std::uint32_t& state) {
  static const char* const characters[] = {"確", "定", "取", "消", "檔", "案", "編", "輯", "檢", "視", "說", "明",
                                           "開", "啟", "儲", "存", "關", "閉", "列", "印", "設", "定", "字", "型",
                                           "視", "窗", "頁", "面", "選", "項", "工", "具", "搜", "尋", "取", "代"};
  const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
  const std::size_t length = 2 + (next() >> 24) % 7;
  std::string text;
  for (std::size_t index = 0; index < length; ++index) text += characters[(next() >> 16) % std::size(characters)];
  return text;
}

void StringsWrite(std::size_t count, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "# Synthetic strings: " << count << " entries, windows of 10 areas of 10 elements\n";
  std::uint32_t state = 1028;
  for (std::size_t index = 0; index < count; ++index) {
    out << index + 1 << "\tWindow " << index / 100 + 1 << " - Area " << index / 10 % 10 + 1 << " - Element "
        << index % 10 + 1 << '\t' << SyntheticText(state) << '\n';
  }
  if (!out) throw std::runtime_error(path + ": cannot be written");
}

std::string PoQuoted(const std::string& text) {
  std::string quoted = "\"";
  for (char character : text) {
    switch (character) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        quoted += character;
    }
  }
  return quoted + "\"";
}

// With `context`, the text point is the msgctxt and the identifier the msgid (a msgid cannot be
// empty); otherwise the text point is the msgid.
void PoWrite(const std::string& tsvPath, const std::string& path, bool context) {
  std::ofstream out(path, std::ios::binary);
  out << "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
  for (const TBenchEntry& entry : BenchTableRead(tsvPath)) {
    if (context)
      out << "\nmsgctxt " << PoQuoted(entry.TextPoint) << "\nmsgid \"" << entry.ID << "\"";
    else
      out << "\nmsgid " << PoQuoted(entry.TextPoint);
    out << "\nmsgstr " << PoQuoted(entry.Text) << '\n';
  }
  if (!out) throw std::runtime_error(path + ": cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string command = argc == 4 ? argv[1] : "";
    if (command == "strings") {
      StringsWrite(std::stoul(argv[2]), argv[3]);
    } else if (command == "po" || command == "po-context") {
      PoWrite(argv[2], argv[3], command == "po-context");
    } else {
      std::fprintf(stderr,
                   "usage: BenchTableGenerate strings COUNT OUT.tsv | po IN.tsv OUT.po | po-context IN.tsv OUT.po\n");
      return 2;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "BenchTableGenerate: %s\n", error.what());
    return 1;
  }
  return 0;
}
