// The text point key: a text point upper-cased code unit for code unit, the form in which the
// store orders, keeps and matches text points and the packer sorts its records; and the ordinal
// comparison of keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Makes a text point its key, in place; the length never changes.
void TextPointNormalize(char16_t* Units, std::size_t Count);

// The finaliser that every hash of the library's tables ends with, the store's index and the string
// data's index alike; a bijection, so distinct identifiers never share a hash.
inline std::uint32_t KeyHashFinish(std::uint32_t hash) {
  hash ^= hash >> 16;
  hash *= 0x85EBCA6Bu;
  hash ^= hash >> 13;
  hash *= 0xC2B2AE35u;
  return hash ^ (hash >> 16);
}

inline std::uint32_t IdentifierHash(std::uint32_t ID) { return KeyHashFinish(ID); }

// The hash of the key of the text point of `Units` UTF-16LE code units at `Bytes` (any alignment),
// two units to a 32-bit word. Each unit is hashed with bit 5 set, so that the hash is the same in
// any letter case without upper-casing; a few other pairs of units (such as "@" and "`") then hash
// alike, and only the comparison of keys tells them apart.
std::uint32_t TextPointKeyHash(const std::uint8_t* Bytes, std::size_t Units);
// True when no code unit of the text point of `Units` UTF-16LE code units at `Bytes` lies above
// 0x7F: its key is then the same on every platform.
bool TextPointAscii(const std::uint8_t* Bytes, std::size_t Units);
// True when the `Units` UTF-16LE code units at `Left` and at `Right` (any alignment, at least one
// unit) are the same: with 32-bit words, or with SSE2 on a processor that has it. It compares a
// host's key with a record's text point just read from memory, and the fewer instructions wait for
// that read, the sooner the processor can begin on the host's next question.
bool TextPointUnitsEqualByWords(const std::uint8_t* Left, const std::uint8_t* Right, std::size_t Units);
bool TextPointUnitsEqualBySse2(const std::uint8_t* Left, const std::uint8_t* Right, std::size_t Units);
// Asks the processor whether it has SSE2: slow, above all under a hypervisor, so asked once.
bool ProcessorHasSse2();
// The bits that a pair of code units in one word has set when one of them is not ASCII.
inline constexpr std::uint32_t TextPointPairNotAscii = 0xFF80FF80u;

// The key as a string of its own, for tools and tests; raises std::bad_alloc when memory runs out,
// so the library's own code never uses it.
inline std::u16string TextPointNormalize(std::u16string_view TextPoint) {
  std::u16string key(TextPoint);
  TextPointNormalize(key.data(), key.size());
  return key;
}

// Code unit by code unit as unsigned 16-bit numbers, a shorter key before its extensions; quick
// over the long prefixes that keys of one window share.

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
