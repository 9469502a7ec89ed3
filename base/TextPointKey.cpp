#include "base/TextPointKey.h"

#include <cpuid.h>
#include <emmintrin.h>

#include "platform/Platform.h"

void TextPointNormalize(char16_t* Units, std::size_t Count) {
  // Text points are ASCII nearly always: those are upper-cased here, and the platform maps the
  // rest, which leaves ASCII capitals as they are.
  char16_t seen = 0;
  for (std::size_t index = 0; index < Count; ++index) {
    const char16_t unit = Units[index];
    seen |= unit;
    // Without a branch, so that the compiler can take several units a step.
    Units[index] = static_cast<char16_t>(unit - (static_cast<char16_t>(unit - u'a') < 26 ? 0x20 : 0));
  }
  if (seen >= 0x80) CodeUnitsUpperCase(Units, Count);
}

namespace {

// Little-endian, whatever the alignment; one load where the machine is little-endian.
std::uint32_t Word32Read(const std::uint8_t* bytes) {
  return bytes[0] | (static_cast<std::uint32_t>(bytes[1]) << 8) | (static_cast<std::uint32_t>(bytes[2]) << 16) |
         (static_cast<std::uint32_t>(bytes[3]) << 24);
}

}  // namespace

std::uint32_t TextPointKeyHash(const std::uint8_t* Bytes, std::size_t Units) {
  constexpr std::uint32_t Prime = 0x01000193u;
  constexpr std::uint32_t CaseBits = 0x00200020u;
  // Two lanes, so that their multiplications overlap.
  std::uint32_t first = 0x811C9DC5u ^ static_cast<std::uint32_t>(Units), second = 0x9E3779B9u;
  std::size_t index = 0;
  // Four words a step, alternately to each lane: the lanes' own order of words, and a third of
  // the loop's counting.
  for (; index + 8 <= Units; index += 8) {
    first = (first ^ (Word32Read(Bytes + 2 * index) | CaseBits)) * Prime;
    second = (second ^ (Word32Read(Bytes + 2 * index + 4) | CaseBits)) * Prime;
    first = (first ^ (Word32Read(Bytes + 2 * index + 8) | CaseBits)) * Prime;
    second = (second ^ (Word32Read(Bytes + 2 * index + 12) | CaseBits)) * Prime;
  }
  if (index + 4 <= Units) {
    first = (first ^ (Word32Read(Bytes + 2 * index) | CaseBits)) * Prime;
    second = (second ^ (Word32Read(Bytes + 2 * index + 4) | CaseBits)) * Prime;
    index += 4;
  }
  if (index + 2 <= Units) {
    first = (first ^ (Word32Read(Bytes + 2 * index) | CaseBits)) * Prime;
    index += 2;
  }
  if (index < Units) {
    const std::uint32_t unit = Bytes[2 * index] | (static_cast<std::uint32_t>(Bytes[2 * index + 1]) << 8);
    second = (second ^ (unit | 0x20u)) * Prime;
  }
  return KeyHashFinish(first ^ (second * 0x27D4EB2Fu));
}

bool TextPointAscii(const std::uint8_t* Bytes, std::size_t Units) {
  std::uint32_t seen = 0;
  std::size_t index = 0;
  for (; index + 2 <= Units; index += 2) seen |= Word32Read(Bytes + 2 * index);
  if (index < Units) seen |= Bytes[2 * index] | (static_cast<std::uint32_t>(Bytes[2 * index + 1]) << 8);
  return (seen & TextPointPairNotAscii) == 0;
}

bool TextPointUnitsEqualByWords(const std::uint8_t* Left, const std::uint8_t* Right, std::size_t Units) {
  const std::size_t count = 2 * Units;
  if (count < 4) return ((Left[0] ^ Right[0]) | (Left[1] ^ Right[1])) == 0;
  // The last word, which overlaps the one before it when `count` is not a multiple of 4; then two
  // words a step, without an early end: keys that share a hash mostly are equal.
  std::uint32_t differ = Word32Read(Left + count - 4) ^ Word32Read(Right + count - 4);
  std::size_t index = 0;
  for (; index + 8 <= count; index += 8)
    differ |= (Word32Read(Left + index) ^ Word32Read(Right + index)) |
              (Word32Read(Left + index + 4) ^ Word32Read(Right + index + 4));
  if (index + 4 <= count) differ |= Word32Read(Left + index) ^ Word32Read(Right + index);
  return differ == 0;
}

[[gnu::target("sse2")]] bool TextPointUnitsEqualBySse2(const std::uint8_t* Left, const std::uint8_t* Right,
                                                       std::size_t Units) {
  const std::size_t count = 2 * Units;
  if (count < 16) return TextPointUnitsEqualByWords(Left, Right, Units);
  // The last 16 bytes, which overlap the block before them when `count` is not a multiple of 16.
  __m128i same = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Left + count - 16)),
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(Right + count - 16)));
  for (std::size_t index = 0; index + 16 < count; index += 16)
    same = _mm_and_si128(same, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Left + index)),
                                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(Right + index))));
  return _mm_movemask_epi8(same) == 0xFFFF;
}

bool ProcessorHasSse2() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (edx & bit_SSE2) != 0;
}
