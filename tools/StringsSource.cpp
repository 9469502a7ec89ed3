/*
 * Converts between the tab-separated strings source and its entries. StringsSourceParse cuts the
 * text into lines and hands each one that is neither empty nor a comment to a TStringsLineReader,
 * which splits it into columns, checks them and remembers the identifiers and keys seen so far to
 * catch repeats. A fault becomes a diagnostic and parsing goes on with the next line, so one run
 * covers the whole source. StringsSourceLine goes the other way for a single entry.
 */
#include "tools/StringsSource.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>

#include <utf8cpp/utf8.h>

#include "string_store/LocaleAxisSingleClass.h"
#include "tools/TextEscape.h"
#include "tools/Utf8Text.h"

namespace {

const char* const ColumnsExpected = "three columns separated by tabs: identifier, text point, text";
// IdentifierRead enforces this range, and TextPointCharacterAllowed the set named below; each
// message has to change together with its check.
const char* const IdentifierExpected = "a decimal number from 1 to 4294967295";
const char* const TextPointExpected = "ASCII letters, digits, spaces, \"!\", \"-\" and \".\"";

// The explicit ranges keep the C locale out of the decision and refuse the bytes of multi-byte
// UTF-8 characters whether char is signed or not.
bool TextPointCharacterAllowed(char character) {
  return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
         (character >= '0' && character <= '9') || character == ' ' || character == '!' || character == '-' ||
         character == '.';
}

// How a character is named in a message: quoted when printable ASCII, else as U+XXXX.
std::string CharacterDescribe(std::string_view text, std::size_t offset) {
  const unsigned char first = static_cast<unsigned char>(text[offset]);
  if (first >= 0x20 && first < 0x7F) return std::string("\"") + text[offset] + "\"";
  auto position = text.begin() + static_cast<std::ptrdiff_t>(offset);
  // Needs valid UTF-8 and an offset at the first byte of a character, because utf8::next throws
  // otherwise. Both hold for TextPointRead: LineRead has checked the line, and the bytes before
  // the first refused one are ASCII. An "é" comes out as U+00E9.
  const std::uint32_t codePoint = utf8::next(position, text.end());
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
  return name;
}

// One object serves a whole source, since repeats are found across lines. It keeps references to
// the file name and the diagnostics, so both must outlive it.
class TStringsLineReader {
 public:
  TStringsLineReader(const std::string& fileName, TDiagnostics& diagnostics)
      : FileName(fileName), Diagnostics(diagnostics) {}

  void LineRead(std::string_view line, std::size_t lineNumber, std::vector<TLocaleStringData>& entries);

 private:
  void Report(std::size_t lineNumber, std::string what, std::string expected) {
    Diagnostics.push_back({FileName, lineNumber, std::move(what), std::move(expected)});
  }
  std::optional<std::uint32_t> IdentifierRead(std::string_view column, std::size_t lineNumber);
  std::optional<std::u16string> TextPointRead(std::string_view column, std::size_t lineNumber);
  std::optional<std::u16string> TextRead(std::string_view column, std::size_t lineNumber);

  const std::string& FileName;
  TDiagnostics& Diagnostics;
  // Both maps lead to the line of first use. A failed emplace leaves that line in place, so a
  // third use still cites the first.
  std::map<std::uint32_t, std::size_t> IdentifierLines;
  std::map<std::u16string, std::size_t> KeyLines;
};

void TStringsLineReader::LineRead(std::string_view line, std::size_t lineNumber,
                                  std::vector<TLocaleStringData>& entries) {
  std::size_t badOffset = 0;
  // Only the verdict counts here. CharacterDescribe and the decoding in TextRead rely on the line
  // having passed. The offset counts from 0, the message from 1.
  if (!Utf8Decode(line, badOffset)) {
    Report(lineNumber, "invalid UTF-8 at byte " + std::to_string(badOffset + 1) + " of the line", "UTF-8 text");
    return;
  }
  std::vector<std::string_view> columns;
  std::size_t start = 0;
  // Two tabs make three columns even when nothing follows the second, so a line with an empty text
  // passes the column count.
  for (std::size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', start)) {
    columns.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  columns.push_back(line.substr(start));
  if (columns.size() < 3) {
    Report(lineNumber, columns.size() == 1 ? "missing the text point and text columns" : "missing the text column",
           ColumnsExpected);
    return;
  }
  if (columns.size() > 3) {
    Report(lineNumber, "more than three columns", "a tab inside a text written as \\t");
    return;
  }
  // All three columns are read before a result is looked at, so a line with a bad identifier and a
  // bad escape gets both diagnostics.
  const auto identifier = IdentifierRead(columns[0], lineNumber);
  const auto textPoint = TextPointRead(columns[1], lineNumber);
  const auto text = TextRead(columns[2], lineNumber);
  // Recorded even when another column is bad, so that a later repeat is still noticed.
  if (identifier) {
    const auto [first, added] = IdentifierLines.emplace(*identifier, lineNumber);
    if (!added)
      Report(lineNumber,
             "identifier " + std::to_string(*identifier) + " is used again (first on line " +
                 std::to_string(first->second) + ")",
             "each identifier once");
  }
  if (textPoint) {
    // Repeats are sought by the normalised key, while the entry keeps the text point as it was
    // typed.
    const auto [first, added] = KeyLines.emplace(TLocaleAxisSingle::TextPointNormalize(*textPoint), lineNumber);
    if (!added)
      Report(lineNumber,
             "text point \"" + std::string(columns[1]) + "\" is used again, letter case ignored (first on line " +
                 std::to_string(first->second) + ")",
             "each text point once");
  }
  if (identifier && textPoint && text) entries.push_back({*identifier, *textPoint, *text});
}

std::optional<std::uint32_t> TStringsLineReader::IdentifierRead(std::string_view column, std::size_t lineNumber) {
  std::uint64_t value = 0;
  bool tooLarge = false;
  for (const char character : column) {
    if (character < '0' || character > '9') {
      Report(lineNumber, "identifier \"" + std::string(column) + "\" is not a number", IdentifierExpected);
      return std::nullopt;
    }
    // Adding up stops once the value passes 32 bits, so a long run of digits cannot overflow the
    // 64-bit value. The loop itself goes on, so "99999999999x" is reported as not a number rather
    // than as too large.
    if (!tooLarge) value = value * 10 + static_cast<std::uint64_t>(character - '0');
    tooLarge = tooLarge || value > 0xFFFFFFFFu;
  }
  // An empty column leaves the value at 0 and would otherwise be reported as identifier 0.
  if (column.empty()) {
    Report(lineNumber, "empty identifier", IdentifierExpected);
    return std::nullopt;
  }
  if (tooLarge) {
    Report(lineNumber, "identifier " + std::string(column) + " is above 4294967295", IdentifierExpected);
    return std::nullopt;
  }
  if (value == 0) {
    Report(lineNumber, "identifier 0, which means \"no identifier\"", IdentifierExpected);
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

std::optional<std::u16string> TStringsLineReader::TextPointRead(std::string_view column, std::size_t lineNumber) {
  if (column.empty()) {
    Report(lineNumber, "empty text point", TextPointExpected);
    return std::nullopt;
  }
  for (std::size_t offset = 0; offset < column.size(); ++offset) {
    if (!TextPointCharacterAllowed(column[offset])) {
      Report(lineNumber,
             "text point holds " + CharacterDescribe(column, offset) + " at byte " + std::to_string(offset + 1),
             TextPointExpected);
      return std::nullopt;
    }
  }
  // Every character is ASCII by now, so widening byte by byte gives correct UTF-16.
  return std::u16string(column.begin(), column.end());
}

std::optional<std::u16string> TStringsLineReader::TextRead(std::string_view column, std::size_t lineNumber) {
  std::size_t badOffset = 0;
  const auto unescaped = TextUnescape(column, badOffset);
  if (!unescaped) {
    // The offset is that of the backslash. When it is the last byte, there is no escape character
    // to quote.
    if (badOffset + 1 == column.size())
      Report(lineNumber, "a backslash ends the text", "\\t, \\n, \\r or \\\\ (a backslash itself written as \\\\)");
    else
      Report(lineNumber, "unknown escape \"\\" + std::string(column.substr(badOffset + 1, 1)) + "\" in the text",
             "\\t, \\n, \\r or \\\\ (a backslash itself written as \\\\)");
    return std::nullopt;
  }
  std::size_t unused = 0;
  // The line was checked before its columns were split, so the offset is not looked at.
  return Utf8Decode(*unescaped, unused);
}

}  // namespace

std::vector<TLocaleStringData> StringsSourceParse(std::string_view text, const std::string& fileName,
                                                  TDiagnostics& diagnostics) {
  // Left in place, the mark would hide a "#" at the start of the first line or spoil its
  // identifier.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  TStringsLineReader reader(fileName, diagnostics);
  std::vector<TLocaleStringData> entries;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a line end takes the rest of the text and leaves it empty, which ends
    // the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Tested after the CR is gone, so a bare CR LF counts as an empty line. Skipped lines have
    // already been counted, which keeps the reported numbers true to the source.
    if (line.empty() || line.front() == '#') continue;
    reader.LineRead(line, lineNumber, entries);
  }
  return entries;
}

// Escaping keeps a tab or line end inside a string from being taken for a separator. Both strings
// share `lossless`, which the caller sets to true beforehand.
std::string StringsSourceLine(const TLocaleStringData& entry, bool& lossless) {
  return std::to_string(entry.ID) + "\t" + TextEscape(Utf16Encode(entry.TextPoint, lossless)) + "\t" +
         TextEscape(Utf16Encode(entry.Text, lossless));
}
