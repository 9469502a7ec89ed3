// The strings source: one entry a line, identifier, text point and text separated by tabs.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "string_store/LocaleAxisSingleClassHeaders.h"
#include "tools/common/Diagnostic.h"

// One entry with the line it was read from.
struct TStringsSourceEntry {
  TLocaleStringData Data;
  std::size_t Line = 0;
};

// The entries of one strings source, with the path that the diagnostics name.
struct TStringsFile {
  std::string Path;
  std::vector<TStringsSourceEntry> Entries;
};

// Reads a whole source (UTF-8; "#" starts a comment line; empty lines and a leading byte order
// mark are skipped; a line may end in CR LF). Returns the entries of the sound lines in source
// order and adds a diagnostic for every fault of every line: a bad identifier, a bad text point, a
// bad escape, invalid UTF-8, a missing or extra column, a repeated identifier or text point key.
std::vector<TLocaleStringData> StringsSourceParse(std::string_view text, const std::string& fileName,
                                                  TDiagnostics& diagnostics);

// The same, with the line of each entry.
std::vector<TStringsSourceEntry> StringsSourceRead(std::string_view text, const std::string& fileName,
                                                   TDiagnostics& diagnostics);

// Calls `lineVisit(lineNumber, line)` for every line of a source, without the byte order mark and
// the line end, in order; the line numbers are the ones that the diagnostics give.
template <typename TLineVisit>
void StringsSourceLinesVisit(std::string_view text, TLineVisit&& lineVisit) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lineVisit(lineNumber, line);
  }
}

// `layoutText` (a sound source) written again with the text of each of its `entries` from
// `textOf(entry)`; an entry for which it gives no value is left out. Comments and blank lines
// stay where they are; the byte order mark and carriage returns go, every line ends in LF.
std::string StringsSourceRewrite(
    std::string_view layoutText, const std::vector<TStringsSourceEntry>& entries,
    const std::function<std::optional<std::u16string>(const TStringsSourceEntry&)>& textOf);

// The source line of one entry, without its line end; the text point and the text are escaped.
// `lossless` is set to false when a string holds an unpaired surrogate, which UTF-8 cannot carry.
std::string StringsSourceLine(const TLocaleStringData& entry, bool& lossless);

// A string's identifier as strings.tsv, a translation file or a command line writes it: decimal
// digits only (leading zeros allowed), 1 to 4294967295. Every reader of an identifier uses this one.
enum class TStringIdentifierFault { None, Empty, NotANumber, TooLarge, Zero };
// `value` is set only when the result is None.
TStringIdentifierFault StringIdentifierRead(std::string_view text, std::uint32_t& value);
// No value for anything but a sound identifier.
std::optional<std::uint32_t> StringIdentifierParse(std::string_view text);
