/*
 * Turns tab-separated strings text into entries and back. Reading walks the lines, skips empty and
 * comment lines and passes the rest to one line reader, which splits and checks the columns,
 * reports faults as diagnostics and remembers earlier identifiers and text points to find repeats.
 * Each entry keeps its line number, and rewriting uses that number to put new texts into the same
 * layout, so the entries and the layout must come from the same source text. Identifier parsing
 * stands apart from the line reader, so that other callers apply the same rules.
 */
#include "tools/sources/StringsSource.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <unordered_map>

#include <utf8cpp/utf8.h>

#include "base/TextPointKey.h"
#include "tools/common/TextEscape.h"
#include "tools/common/Utf8Text.h"

namespace {

const char* const ColumnsExpected = "three columns separated by tabs: identifier, text point, text";
const char* const IdentifierExpected = "a decimal number from 1 to 4294967295";
const char* const TextPointExpected = "ASCII letters, digits, spaces, \"!\", \"-\" and \".\"";

// Works on single bytes: each byte of a multi-byte UTF-8 character fails the test, so an accepted
// text point is pure ASCII.
bool TextPointCharacterAllowed(char character) {
  return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
         (character >= '0' && character <= '9') || character == ' ' || character == '!' || character == '-' ||
         character == '.';
}

// How a character is named in a message: quoted when printable ASCII, else as U+XXXX.
std::string CharacterDescribe(std::string_view text, std::size_t offset) {
  const unsigned char first = static_cast<unsigned char>(text[offset]);
  if (first >= 0x20 && first < 0x7F) return std::string("\"") + text[offset] + "\"";
  // utf8::next throws on invalid input, so the line must have passed the UTF-8 check, and the
  // offset must be at the start of a character. TextPointRead ensures the latter by stopping at
  // the first refused byte, with only ASCII before it: "Aé" stops at offset 1 and gives U+00E9.
  auto position = text.begin() + static_cast<std::ptrdiff_t>(offset);
  const std::uint32_t codePoint = utf8::next(position, text.end());
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
  return name;
}

// One reader serves one whole source: its maps carry what earlier lines used, so a new reader for
// each line would find no repeats. It keeps references to the file name and the diagnostics, which
// must outlive it.
class TStringsLineReader {
 public:
  TStringsLineReader(const std::string& fileName, TDiagnostics& diagnostics)
      : FileName(fileName), Diagnostics(diagnostics) {}

  // `afterEntry`: the line before is an entry too, whose text a literal line break may have cut.
  void LineRead(std::string_view line, std::size_t lineNumber, bool afterEntry,
                std::vector<TStringsSourceEntry>& entries);

 private:
  void Report(std::size_t lineNumber, std::string what, std::string expected) {
    Diagnostics.push_back({FileName, lineNumber, std::move(what), std::move(expected)});
  }
  std::optional<std::uint32_t> IdentifierRead(std::string_view column, std::size_t lineNumber);
  std::optional<std::u16string> TextPointRead(std::string_view column, std::size_t lineNumber);
  std::optional<std::u16string> TextRead(std::string_view column, std::size_t lineNumber);

  const std::string& FileName;
  TDiagnostics& Diagnostics;
  // The line on which each identifier first stood, named when it is repeated.
  std::unordered_map<std::uint32_t, std::size_t> IdentifierLines;
  // The same for text points, keyed by their normalized form so that spellings differing only in
  // letter case collide.
  std::unordered_map<std::u16string, std::size_t> KeyLines;
};

void TStringsLineReader::LineRead(std::string_view line, std::size_t lineNumber, bool afterEntry,
                                  std::vector<TStringsSourceEntry>& entries) {
  // Checked before anything else, because the messages and the decoding further down need valid
  // UTF-8. The reported byte position counts from 1.
  if (const std::size_t invalid = Utf8InvalidFind(line); invalid != std::string_view::npos) {
    Report(lineNumber, "invalid UTF-8 at byte " + std::to_string(invalid + 1) + " of the line", "UTF-8 text");
    return;
  }
  std::vector<std::string_view> columns;
  std::size_t start = 0;
  // Empty columns are kept: "5\t\tOK" splits into "5", "" and "OK", so the empty text point gets
  // its own message instead of counting as a missing column.
  for (std::size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', start)) {
    columns.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  columns.push_back(line.substr(start));
  if (columns.size() < 3) {
    std::string what = columns.size() == 1 ? "missing the text point and text columns" : "missing the text column";
    if (afterEntry)
      what += " (if this line goes on the text of line " + std::to_string(lineNumber - 1) +
              ": a text holds no literal line break; \\n writes a line break)";
    Report(lineNumber, std::move(what), ColumnsExpected);
    return;
  }
  if (columns.size() > 3) {
    Report(lineNumber, "more than three columns", "a tab inside a text written as \\t");
    return;
  }
  // All three columns are read before any result is looked at, so that one pass reports the faults
  // of each column.
  const auto identifier = IdentifierRead(columns[0], lineNumber);
  auto textPoint = TextPointRead(columns[1], lineNumber);
  auto text = TextRead(columns[2], lineNumber);
  if (identifier) {
    // emplace leaves an existing element alone, so a third use still names the first line. The
    // identifier is recorded even when another column of this line is faulty.
    const auto [first, added] = IdentifierLines.emplace(*identifier, lineNumber);
    if (!added)
      Report(lineNumber,
             "identifier " + std::to_string(*identifier) + " is used again (first on line " +
                 std::to_string(first->second) + ")",
             "each identifier once");
  }
  if (textPoint) {
    // The key must be made before the text point is moved into the entry below. The message quotes
    // the column as it was written, not the key.
    const auto [first, added] = KeyLines.emplace(TextPointNormalize(*textPoint), lineNumber);
    if (!added)
      Report(lineNumber,
             "text point \"" + std::string(columns[1]) + "\" is used again, letter case ignored (first on line " +
                 std::to_string(first->second) + ")",
             "each text point once");
  }
  // Only a fault in a column keeps the entry out; a repeat is reported but its entry still goes
  // in, so callers must look at the diagnostics too.
  if (identifier && textPoint && text)
    entries.push_back({{*identifier, std::move(*textPoint), std::move(*text)}, lineNumber});
}

std::optional<std::uint32_t> TStringsLineReader::IdentifierRead(std::string_view column, std::size_t lineNumber) {
  std::uint32_t value = 0;
  switch (StringIdentifierRead(column, value)) {
    case TStringIdentifierFault::None:
      return value;
    case TStringIdentifierFault::Empty:
      Report(lineNumber, "empty identifier", IdentifierExpected);
      break;
    case TStringIdentifierFault::NotANumber:
      Report(lineNumber, "identifier \"" + std::string(column) + "\" is not a number", IdentifierExpected);
      break;
    case TStringIdentifierFault::TooLarge:
      Report(lineNumber, "identifier " + std::string(column) + " is above 4294967295", IdentifierExpected);
      break;
    case TStringIdentifierFault::Zero:
      Report(lineNumber, "identifier 0, which means \"no identifier\"", IdentifierExpected);
      break;
  }
  return std::nullopt;
}

std::optional<std::u16string> TStringsLineReader::TextPointRead(std::string_view column, std::size_t lineNumber) {
  if (column.empty()) {
    Report(lineNumber, "empty text point", TextPointExpected);
    return std::nullopt;
  }
  // Only the first refused character is reported.
  for (std::size_t offset = 0; offset < column.size(); ++offset) {
    if (!TextPointCharacterAllowed(column[offset])) {
      Report(lineNumber,
             "text point holds " + CharacterDescribe(column, offset) + " at byte " + std::to_string(offset + 1),
             TextPointExpected);
      return std::nullopt;
    }
  }
  // Copying byte by byte into UTF-16 is right only because the loop above let nothing but ASCII
  // through.
  return std::u16string(column.begin(), column.end());
}

std::optional<std::u16string> TStringsLineReader::TextRead(std::string_view column, std::size_t lineNumber) {
  std::size_t badOffset = 0;
  const auto unescaped = TextUnescape(column, badOffset);
  if (!unescaped) {
    // badOffset is the place of the backslash. In "a\" it is 1 and 1 + 1 equals the size, so
    // nothing follows it; in "a\q" the character after it is quoted.
    if (badOffset + 1 == column.size())
      Report(lineNumber, "a backslash ends the text", "\\t, \\n, \\r or \\\\ (a backslash itself written as \\\\)");
    else
      Report(lineNumber, "unknown escape \"\\" + std::string(column.substr(badOffset + 1, 1)) + "\" in the text",
             "\\t, \\n, \\r or \\\\ (a backslash itself written as \\\\)");
    return std::nullopt;
  }
  std::size_t unused = 0;
  return Utf8Decode(*unescaped, unused);
}

}  // namespace

std::vector<TStringsSourceEntry> StringsSourceRead(std::string_view text, const std::string& fileName,
                                                   TDiagnostics& diagnostics) {
  TStringsLineReader reader(fileName, diagnostics);
  std::vector<TStringsSourceEntry> entries;
  // Line feeds plus one is an upper limit on the entries, so the vector does not grow while
  // reading.
  entries.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  bool previousIsEntry = false;
  StringsSourceLinesVisit(text, [&](std::size_t lineNumber, std::string_view line) {
    // "#" counts only as the first character; after a space it belongs to an entry line. A comment
    // or an empty line also clears previousIsEntry, so the hint about a cut text appears only
    // directly below an entry line.
    const bool isEntry = !line.empty() && line.front() != '#';
    if (isEntry) reader.LineRead(line, lineNumber, previousIsEntry, entries);
    previousIsEntry = isEntry;
  });
  return entries;
}

std::vector<TLocaleStringData> StringsSourceParse(std::string_view text, const std::string& fileName,
                                                  TDiagnostics& diagnostics) {
  std::vector<TLocaleStringData> entries;
  for (TStringsSourceEntry& entry : StringsSourceRead(text, fileName, diagnostics))
    entries.push_back(std::move(entry.Data));
  return entries;
}

std::string StringsSourceLine(const TLocaleStringData& entry, bool& lossless) {
  return std::to_string(entry.ID) + "\t" + TextEscape(Utf16Encode(entry.TextPoint, lossless)) + "\t" +
         TextEscape(Utf16Encode(entry.Text, lossless));
}

std::string StringsSourceRewrite(
    std::string_view layoutText, const std::vector<TStringsSourceEntry>& entries,
    const std::function<std::optional<std::u16string>(const TStringsSourceEntry&)>& textOf) {
  // The pointers refer into `entries`, which must not change during the visit.
  std::map<std::size_t, const TStringsSourceEntry*> entryOfLine;
  for (const TStringsSourceEntry& entry : entries) entryOfLine.emplace(entry.Line, &entry);
  std::string result;
  StringsSourceLinesVisit(layoutText, [&](std::size_t lineNumber, std::string_view line) {
    const auto found = entryOfLine.find(lineNumber);
    // Every line without an entry is copied as it is, comment or not, which is why the layout has
    // to be a sound source.
    if (found == entryOfLine.end()) {
      result.append(line) += '\n';
      return;
    }
    const auto text = textOf(*found->second);
    if (!text) return;
    // A copy, so that the caller's entry keeps its text while the identifier and text point are
    // written unchanged.
    TLocaleStringData entry = found->second->Data;
    entry.Text = *text;
    bool lossless = true;
    result += StringsSourceLine(entry, lossless) + "\n";
  });
  return result;
}

TStringIdentifierFault StringIdentifierRead(std::string_view text, std::uint32_t& value) {
  if (text.empty()) return TStringIdentifierFault::Empty;
  std::uint64_t number = 0;
  bool tooLarge = false;
  for (const char character : text) {
    if (character < '0' || character > '9') return TStringIdentifierFault::NotANumber;
    // Leading zeros are digits like any other; only the value can be too large.
    if (!tooLarge) number = number * 10 + static_cast<std::uint64_t>(character - '0');
    // Once the value passes 32 bits it is no longer extended, so the 64-bit number cannot overflow
    // however long the input is. The loop still goes on to find a non-digit: "4294967296" is
    // TooLarge, "4294967296x" is NotANumber, and "007" is 7.
    tooLarge = tooLarge || number > 0xFFFFFFFFu;
  }
  if (tooLarge) return TStringIdentifierFault::TooLarge;
  if (number == 0) return TStringIdentifierFault::Zero;
  value = static_cast<std::uint32_t>(number);
  return TStringIdentifierFault::None;
}

std::optional<std::uint32_t> StringIdentifierParse(std::string_view text) {
  std::uint32_t value = 0;
  if (StringIdentifierRead(text, value) != TStringIdentifierFault::None) return std::nullopt;
  return value;
}
