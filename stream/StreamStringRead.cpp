#include "StreamStringRead.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "StreamValueRead.h"

std::u16string StreamStringRead(TStream& stream) {
  if (stream.Remaining() < 8) return {};
  std::uint8_t lengthBytes[8] = {};
  if (stream.Read(lengthBytes, 8) < 8) return {};
  const std::int64_t length = LittleEndianDecode<std::int64_t>(lengthBytes);
  // Compared with what remains before anything is allocated: a 64-bit length never wraps here.
  if (length < 0 || length % 2 != 0 || length > stream.Remaining()) return {};
  // A file can hold more than a 32-bit process can address.
  if (static_cast<std::uint64_t>(length) > std::numeric_limits<std::size_t>::max() / 2) return {};
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  const std::int64_t delivered = stream.Read(bytes.data(), length);
  std::u16string text(static_cast<std::size_t>(delivered / 2), u'\0');
  for (std::size_t index = 0; index < text.size(); ++index)
    text[index] = static_cast<char16_t>(bytes[2 * index] | (bytes[2 * index + 1] << 8));
  return text;
}
