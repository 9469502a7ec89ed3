// Ordinal comparison of text point keys, code unit by code unit as unsigned 16-bit numbers, a
// shorter key before its extensions; quick over the long prefixes that keys of one window share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Negative, zero or positive as `left` sorts before, equal to or after `right`.
inline int TextPointKeyCompare(std::u16string_view left, std::u16string_view right) {
  const std::size_t common = left.size() < right.size() ? left.size() : right.size();
  std::size_t index = 0;
  // Four units at a time while they are equal; equality of bytes is equality of units.
  while (index + 4 <= common && std::memcmp(left.data() + index, right.data() + index, 8) == 0) index += 4;
  while (index < common && left[index] == right[index]) ++index;
  if (index < common) return left[index] < right[index] ? -1 : 1;
  return left.size() < right.size() ? -1 : left.size() > right.size() ? 1 : 0;
}

inline bool TextPointKeyEqual(std::u16string_view left, std::u16string_view right) {
  // An empty view may carry a null pointer, which memcmp must not see even for no bytes.
  return left.size() == right.size() && (left.empty() || std::memcmp(left.data(), right.data(), 2 * left.size()) == 0);
}
