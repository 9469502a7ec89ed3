// Writes the benchmarks' data: a synthetic strings source shaped like the shipped one, and the
// sources from which each peer's tool makes its catalogue of any strings source.
//   BenchTableGenerate strings COUNT OUT.tsv   COUNT entries, 100 to a window, ascending identifiers
//   BenchTableGenerate po IN.tsv OUT.po        text point as msgid, text as msgstr
//   BenchTableGenerate po-context IN.tsv OUT.po text point as msgctxt, identifier as msgid, text as msgstr
//   BenchTableGenerate ts IN.tsv OUT.ts        Qt Linguist: window as context, text point as source
//   BenchTableGenerate icu IN.tsv OUT.txt      ICU resource bundle named after OUT: text point as key
//   BenchTableGenerate rc IN.tsv OUT.rc        Win32 STRINGTABLE: identifier as the string's number
#include <pugixml.hpp>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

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

// A text in a quoted string of genrb or windres, so that no code page is involved: each unit in the
// escape that `format` gives it, or printable ASCII as it is (a quote and a backslash after a
// backslash) unless `everyUnit` (windres reads on through the hexadecimal digits that follow its
// escape).
std::string UnitsEscaped(const std::string& text, const char* format, bool everyUnit) {
  std::string escaped;
  for (char16_t unit : BenchUtf16(text)) {
    if (!everyUnit && (unit == '"' || unit == '\\')) {
      escaped += {'\\', static_cast<char>(unit)};
    } else if (!everyUnit && unit >= 0x20 && unit < 0x7F) {
      escaped += static_cast<char>(unit);
    } else {
      char cell[8];
      std::snprintf(cell, sizeof cell, format, static_cast<unsigned>(unit));
      escaped += cell;
    }
  }
  return escaped;
}

// Qt's lrelease drops a translation that is empty or marked unfinished: only texts go in, each
// message under its window's context.
void TsWrite(const std::string& tsvPath, const std::string& path) {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  document.append_child(pugi::node_doctype).set_value("TS");
  pugi::xml_node ts = document.append_child("TS");
  ts.append_attribute("version") = "2.1";
  ts.append_attribute("language") = "zh_TW";
  std::string currentWindow;
  pugi::xml_node context;
  for (const TBenchEntry& entry : BenchTableRead(tsvPath)) {
    if (entry.Text.empty()) continue;
    const std::string window = BenchTextPointWindow(entry.TextPoint);
    if (!context || window != currentWindow) {
      context = ts.append_child("context");
      context.append_child("name").text() = window.c_str();
      currentWindow = window;
    }
    pugi::xml_node message = context.append_child("message");
    message.append_child("source").text() = entry.TextPoint.c_str();
    message.append_child("translation").text() = entry.Text.c_str();
  }
  if (!document.save_file(path.c_str(), "  ", pugi::format_default, pugi::encoding_utf8))
    throw std::runtime_error(path + ": cannot be written");
}

// The characters that ICU's resource keys may hold (its invariant set); a text point with any other
// cannot be a key, and the run stops rather than look up something else.
bool IcuKeyCharacter(char character) {
  return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
         (character >= '0' && character <= '9') ||
         std::string_view(" \"%&'()*+,-./:;<=>?_").find(character) != std::string_view::npos;
}

// genrb's source: one table named after the bundle, a string per text point.
void IcuWrite(const std::string& tsvPath, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << std::filesystem::path(path).stem().string() << ":table(nofallback) {\n";
  for (const TBenchEntry& entry : BenchTableRead(tsvPath)) {
    if (entry.Text.empty()) continue;
    for (char character : entry.TextPoint)
      if (!IcuKeyCharacter(character)) throw std::runtime_error("\"" + entry.TextPoint + "\" cannot be an ICU key");
    std::string key;
    for (char character : entry.TextPoint) key += character == '"' ? std::string("\\\"") : std::string(1, character);
    out << "  \"" << key << "\" { \"";
    out << UnitsEscaped(entry.Text, "\\u%04X", false) << "\" }\n";
  }
  out << "}\n";
  if (!out) throw std::runtime_error(path + ": cannot be written");
}

// windres' source of a resource-only DLL: the texts in STRINGTABLE blocks, numbered by their
// identifiers (16 bits there), in wide strings.
void RcWrite(const std::string& tsvPath, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  // Language-neutral, as the locale libraries' own resources are.
  out << "LANGUAGE 0, 0\nSTRINGTABLE\n{\n";
  for (const TBenchEntry& entry : BenchTableRead(tsvPath)) {
    if (entry.Text.empty()) continue;
    if (entry.ID == 0 || entry.ID > 0xFFFF)
      throw std::runtime_error("identifier " + std::to_string(entry.ID) + " does not fit a string table");
    out << "  " << entry.ID << ", L\"";
    out << UnitsEscaped(entry.Text, "\\x%04X", true) << "\"\n";
  }
  out << "}\n";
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
    } else if (command == "ts") {
      TsWrite(argv[2], argv[3]);
    } else if (command == "icu") {
      IcuWrite(argv[2], argv[3]);
    } else if (command == "rc") {
      RcWrite(argv[2], argv[3]);
    } else {
      std::fprintf(stderr,
                   "usage: BenchTableGenerate strings COUNT OUT.tsv | po|po-context IN.tsv OUT.po | ts IN.tsv OUT.ts | "
                   "icu IN.tsv OUT.txt | rc IN.tsv OUT.rc\n");
      return 2;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "BenchTableGenerate: %s\n", error.what());
    return 1;
  }
  return 0;
}
