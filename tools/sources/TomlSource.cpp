/*
 * Parses TOML text and reads typed values out of its tables, turning each fault into a diagnostic
 * with a line. A document first passes a structure check and then the toml++ parser. A table
 * reader then takes one table: each read method looks up its key, checks type and range, and
 * assigns the caller's value only when these hold, so defaults survive a fault. Each lookup also
 * records the key as known, so the report of unknown keys has to come after all the reads.
 */
#include "tools/sources/TomlSource.h"

#include <cstdio>

#include "tools/common/Utf8Text.h"
#include "tools/sources/TomlStructure.h"

namespace {

// The article is part of the name because TypeReport puts it straight into a sentence, as in "key"
// is an integer.
const char* NodeTypeName(toml::node_type type) {
  switch (type) {
    case toml::node_type::table:
      return "a table";
    case toml::node_type::array:
      return "an array";
    case toml::node_type::string:
      return "a string";
    case toml::node_type::integer:
      return "an integer";
    case toml::node_type::floating_point:
      return "a floating-point number";
    case toml::node_type::boolean:
      return "a Boolean";
    case toml::node_type::date:
    case toml::node_type::time:
    case toml::node_type::date_time:
      return "a date or time";
    case toml::node_type::none:
      break;
  }
  return "nothing";
}

}  // namespace

std::optional<toml::table> TomlDocumentParse(std::string_view text, const std::string& fileName,
                                             TDiagnostics& diagnostics) {
  // A document that fails the structure check is not parsed, so its faults are not reported a
  // second time by the parser.
  if (!TomlStructureCheck(text, fileName, diagnostics)) return std::nullopt;
  try {
    return toml::parse(text, fileName);
  } catch (const toml::parse_error& error) {
    diagnostics.push_back({fileName, static_cast<std::size_t>(error.source().begin.line),
                           std::string(error.description()), "a valid TOML document"});
    return std::nullopt;
  }
}

TTomlTableReader::TTomlTableReader(const toml::table& table, std::string tableName, const std::string& fileName,
                                   TDiagnostics& diagnostics)
    : Table(table), TableName(std::move(tableName)), FileName(fileName), Diagnostics(diagnostics) {}

// An empty table name stands for the top level: key b is quoted as "b" there and as "a.b" in table
// a.
std::string TTomlTableReader::KeyName(const char* key) const {
  return "\"" + (TableName.empty() ? std::string(key) : TableName + "." + key) + "\"";
}

std::size_t TTomlTableReader::LineOf(const toml::source_region& region) const {
  return static_cast<std::size_t>(region.begin.line);
}

void TTomlTableReader::Report(std::size_t line, std::string what, std::string expected) {
  Diagnostics.push_back({FileName, line, std::move(what), std::move(expected)});
}

void TTomlTableReader::TypeReport(const char* key, const toml::node& node, const char* expected) {
  Report(LineOf(node.source()), KeyName(key) + " is " + NodeTypeName(node.type()), expected);
}

const toml::node* TTomlTableReader::NodeFind(const char* key, const char* expected) {
  // Recorded before the lookup, so that a missing key still appears in the list of allowed keys
  // that UnknownKeysReport gives.
  KnownKeys.insert(key);
  const toml::node* node = Table.get(key);
  // A table's header line says where a key is missing; the top level has no such line.
  if (node == nullptr) Report(TableName.empty() ? 0 : LineOf(Table.source()), "missing key " + KeyName(key), expected);
  return node;
}

void TTomlTableReader::IntegerRead(const char* key, std::uint32_t maximum, std::uint32_t& value) {
  const std::string expected = "an integer from 0 to " + std::to_string(maximum);
  const toml::node* node = NodeFind(key, expected.c_str());
  if (node == nullptr) return;
  // as_integer does not convert: 3.0 is reported as a floating-point number.
  const auto* integer = node->as_integer();
  if (integer == nullptr) return TypeReport(key, *node, expected.c_str());
  const std::int64_t number = integer->get();
  // Compared in signed 64 bits, so that a negative number is caught before the cast could wrap it
  // and a maximum of 4294967295 stays positive.
  if (number < 0 || number > static_cast<std::int64_t>(maximum))
    return Report(LineOf(node->source()), KeyName(key) + " is " + std::to_string(number), expected);
  value = static_cast<std::uint32_t>(number);
}

void TTomlTableReader::IntegerRead(const char* key, std::uint8_t& value) {
  // Starts from the current value, so that after a fault the assignment below writes the same
  // value back. The limit of 255 keeps the narrowing exact.
  std::uint32_t wide = value;
  IntegerRead(key, 255, wide);
  value = static_cast<std::uint8_t>(wide);
}

void TTomlTableReader::StringRead(const char* key, TUnicodeString& value) {
  const toml::node* node = NodeFind(key, "a string");
  if (node == nullptr) return;
  const auto* text = node->as_string();
  if (text == nullptr) return TypeReport(key, *node, "a string");
  // The parser has already refused invalid UTF-8.
  std::size_t unused = 0;
  value = Utf8Decode(text->get(), unused).value_or(std::u16string());
}

void TTomlTableReader::CodeRead(const char* key, TAnsiString& value) {
  const char* const expected = "12 upper-case ASCII letters and digits";
  const toml::node* node = NodeFind(key, expected);
  if (node == nullptr) return;
  const auto* text = node->as_string();
  if (text == nullptr) return TypeReport(key, *node, expected);
  const std::string& code = text->get();
  // The length is in bytes. "AB12CD34EF56" passes; a lower-case letter or any byte of a non-ASCII
  // character fails, and so does an empty string, by its length.
  bool sound = code.size() == 12;
  for (const char character : code)
    sound = sound && ((character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9'));
  if (!sound) return Report(LineOf(node->source()), KeyName(key) + " is \"" + code + "\"", expected);
  value = code;
}

void TTomlTableReader::BooleanRead(const char* key, bool& value) {
  const toml::node* node = NodeFind(key, "true or false");
  if (node == nullptr) return;
  const auto* boolean = node->as_boolean();
  if (boolean == nullptr) return TypeReport(key, *node, "true or false");
  value = boolean->get();
}

void TTomlTableReader::OptionalStringRead(const char* key, std::string& value) {
  // Does not go through NodeFind, which would report a missing key; here a missing key is allowed
  // and leaves the value as it was.
  KnownKeys.insert(key);
  const toml::node* node = Table.get(key);
  if (node == nullptr) return;
  const auto* text = node->as_string();
  if (text == nullptr) return TypeReport(key, *node, "a string");
  value = text->get();
}

void TTomlTableReader::OptionalNumberRead(const char* key, double minimum, double maximum,
                                          std::optional<double>& value) {
  KnownKeys.insert(key);
  const toml::node* node = Table.get(key);
  if (node == nullptr) return;
  // value<double> also takes an integer node, so 1 is accepted as well as 1.0.
  std::optional<double> number = node->value<double>();
  char range[64];
  std::snprintf(range, sizeof range, "a number from %g to %g", minimum, maximum);
  if (!number) return TypeReport(key, *node, range);
  // Written as a negated "in range" because TOML allows nan: every comparison with it is false, so
  // this form refuses it, while "below minimum or above maximum" would let it through.
  if (!(*number >= minimum && *number <= maximum)) {
    char given[32];
    std::snprintf(given, sizeof given, "%g", *number);
    return Report(LineOf(node->source()), KeyName(key) + " is " + given, range);
  }
  value = number;
}

// Returns a pointer into the parsed document, which must outlive its use. Null means that the
// table is missing or the key holds another type, and that this has already been reported.
const toml::table* TTomlTableReader::TableRead(const char* key) {
  const std::string expected = "a table [" + (TableName.empty() ? std::string(key) : TableName + "." + key) + "]";
  const toml::node* node = NodeFind(key, expected.c_str());
  if (node == nullptr) return nullptr;
  const toml::table* table = node->as_table();
  if (table == nullptr) TypeReport(key, *node, expected.c_str());
  return table;
}

// Call it last: a key that no read method has asked for yet would be reported as unknown. With a
// and b known, each other key gets the expectation "only a, b".
void TTomlTableReader::UnknownKeysReport() {
  std::string known;
  for (const std::string& key : KnownKeys) known += (known.empty() ? "" : ", ") + key;
  for (const auto& [key, node] : Table)
    if (KnownKeys.find(key.str()) == KnownKeys.end())
      Report(LineOf(node.source()), "unknown key " + KeyName(std::string(key.str()).c_str()), "only " + known);
}
