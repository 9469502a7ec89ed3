// The bytes of one binary resource as a format's writer builds them, with the place of every field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TResourceFieldKind { Value, Code, Boolean, String };

struct TResourceField {
  std::size_t Offset = 0;
  std::size_t Size = 0;
  std::string Name;
  TResourceFieldKind Kind = TResourceFieldKind::Value;
};

// Appends fields in little-endian order, with no gaps; remembers where each one went, so that a
// dump can name the field in which stored bytes depart from what the packer writes.
class TResourceBytes {
 public:
  // The low `width` bytes of `value`.
  void ValueAppend(const std::string& name, std::uint64_t value, std::size_t width);
  // An 8-bit code in a field of `width` bytes: its characters (at most `width` of them), then
  // zero bytes.
  void CodeAppend(const std::string& name, std::string_view code, std::size_t width);
  // One byte, 1 for true.
  void BooleanAppend(const std::string& name, bool value);
  // The length-prefixed string: a signed 64-bit byte length, then the UTF-16LE code units.
  void StringAppend(const std::string& name, std::u16string_view text);

  const std::vector<std::uint8_t>& Bytes() const { return Data; }
  const std::vector<TResourceField>& Fields() const { return FieldList; }

 private:
  void FieldStart(const std::string& name, TResourceFieldKind kind);

  std::vector<std::uint8_t> Data;
  std::vector<TResourceField> FieldList;
};
