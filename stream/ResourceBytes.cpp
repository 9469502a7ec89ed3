/*
 * Builds a resource field by field, keeping the bytes and a list of where each field lies. Every
 * append method first calls FieldStart, which takes the current end of the data as the offset,
 * then pushes its bytes and fills in the size, left at 0 until then.
 */
#include "stream/ResourceBytes.h"

void TResourceBytes::FieldStart(const std::string& name, TResourceFieldKind kind) {
  FieldList.push_back({Data.size(), 0, name, kind});
}

void TResourceBytes::ValueAppend(const std::string& name, std::uint64_t value, std::size_t width) {
  FieldStart(name, TResourceFieldKind::Value);
  // Lowest byte first: 0x1234 with width 2 is stored as 34 12. The width must not exceed 8, since
  // shifting a 64-bit value by 64 is undefined.
  for (std::size_t index = 0; index < width; ++index) Data.push_back(static_cast<std::uint8_t>(value >> (8 * index)));
  FieldList.back().Size = width;
}

void TResourceBytes::CodeAppend(const std::string& name, std::string_view code, std::size_t width) {
  FieldStart(name, TResourceFieldKind::Code);
  for (std::size_t index = 0; index < width; ++index)
    Data.push_back(index < code.size() ? static_cast<std::uint8_t>(code[index]) : 0);
  FieldList.back().Size = width;
}

void TResourceBytes::BooleanAppend(const std::string& name, bool value) {
  FieldStart(name, TResourceFieldKind::Boolean);
  Data.push_back(value ? 1 : 0);
  FieldList.back().Size = 1;
}

void TResourceBytes::StringAppend(const std::string& name, std::u16string_view text) {
  FieldStart(name, TResourceFieldKind::String);
  // The prefix counts bytes, not units, and leaves itself out: a text of 2 units stores 4, and the
  // field's size is 12.
  const std::uint64_t length = 2 * static_cast<std::uint64_t>(text.size());
  for (std::size_t index = 0; index < 8; ++index) Data.push_back(static_cast<std::uint8_t>(length >> (8 * index)));
  for (const char16_t unit : text) {
    Data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    Data.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  FieldList.back().Size = 8 + 2 * text.size();
}
