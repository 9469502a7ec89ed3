// Builds data in the library's byte formats in memory: fixed little-endian fields and
// length-prefixed UTF-16 strings, so that a test can cut or bend the data anywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class TByteWriter {
 public:
  TByteWriter& ByteWrite(std::uint8_t value) {
    Data.push_back(value);
    return *this;
  }
  // The low `width` bytes of `value`, lowest first.
  TByteWriter& ValueWrite(std::uint64_t value, int width) {
    for (int index = 0; index < width; ++index) ByteWrite(static_cast<std::uint8_t>(value >> (8 * index)));
    return *this;
  }
  TByteWriter& UInt32Write(std::uint32_t value) { return ValueWrite(value, 4); }
  TByteWriter& Int64Write(std::int64_t value) { return ValueWrite(static_cast<std::uint64_t>(value), 8); }
  // The characters as they stand, one byte each, no terminator.
  TByteWriter& CharsWrite(std::string_view chars) {
    for (char unit : chars) ByteWrite(static_cast<std::uint8_t>(unit));
    return *this;
  }
  // A fixed field of `width` bytes: the characters, then zero bytes.
  TByteWriter& CodeWrite(std::string_view code, std::size_t width = 12) {
    CharsWrite(code.substr(0, width));
    for (std::size_t index = code.size(); index < width; ++index) ByteWrite(0);
    return *this;
  }
  // The byte length as a signed 64-bit number, then the UTF-16LE code units.
  TByteWriter& StringWrite(std::u16string_view text) {
    Int64Write(static_cast<std::int64_t>(2 * text.size()));
    for (char16_t unit : text) ValueWrite(unit, 2);
    return *this;
  }
  // A well-formed string data record: its record size, the 64-bit identifier, the text point and
  // the text.
  TByteWriter& RecordWrite(std::uint64_t identifier, std::u16string_view textPoint, std::u16string_view text) {
    Int64Write(static_cast<std::int64_t>(24 + 2 * textPoint.size() + 2 * text.size()));
    Int64Write(static_cast<std::int64_t>(identifier));
    return StringWrite(textPoint).StringWrite(text);
  }
  TByteWriter& BytesWrite(const std::vector<std::uint8_t>& bytes) {
    Data.insert(Data.end(), bytes.begin(), bytes.end());
    return *this;
  }
  const std::vector<std::uint8_t>& Bytes() const { return Data; }

 private:
  std::vector<std::uint8_t> Data;
};
