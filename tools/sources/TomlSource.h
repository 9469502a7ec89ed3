// Typed reading of the keys of one TOML table, with a diagnostic for every missing, mistyped,
// out-of-range or unknown key.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <toml++/toml.h>

#include "base/RefString.h"
#include "tools/common/Diagnostic.h"

// The document, or no value with a diagnostic when `text` is not valid TOML, nests too deep or
// leaves a string open (see TomlStructureCheck).
std::optional<toml::table> TomlDocumentParse(std::string_view text, const std::string& fileName,
                                             TDiagnostics& diagnostics);

class TTomlTableReader {
 public:
  // `tableName` is empty for the document's top level; messages name keys as "table.key".
  TTomlTableReader(const toml::table& table, std::string tableName, const std::string& fileName,
                   TDiagnostics& diagnostics);

  // Each read leaves `value` unchanged when the key is missing or its value is not acceptable.
  void IntegerRead(const char* key, std::uint32_t maximum, std::uint32_t& value);
  void IntegerRead(const char* key, std::uint8_t& value);
  void StringRead(const char* key, TUnicodeString& value);
  // Exactly 12 upper-case ASCII letters and digits.
  void CodeRead(const char* key, TAnsiString& value);
  void BooleanRead(const char* key, bool& value);
  // A key that may be missing: leaves `value` unchanged then, and reports nothing.
  void OptionalStringRead(const char* key, std::string& value);
  // A number (integer or not) that may be missing, from `minimum` to `maximum`.
  void OptionalNumberRead(const char* key, double minimum, double maximum, std::optional<double>& value);
  // A nested table; null (with a diagnostic) when it is missing or not a table.
  const toml::table* TableRead(const char* key);
  // Reports every key of the table that no read asked for.
  void UnknownKeysReport();

 private:
  std::string KeyName(const char* key) const;
  std::size_t LineOf(const toml::source_region& region) const;
  // The key's node, or null with a diagnostic when it is missing.
  const toml::node* NodeFind(const char* key, const char* expected);
  void Report(std::size_t line, std::string what, std::string expected);
  void TypeReport(const char* key, const toml::node& node, const char* expected);

  const toml::table& Table;
  std::string TableName;
  const std::string& FileName;
  TDiagnostics& Diagnostics;
  std::set<std::string, std::less<>> KnownKeys;
};
