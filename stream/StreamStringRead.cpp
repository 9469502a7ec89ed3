#include "stream/StreamStringRead.h"

#include <bit>
#include <cstdint>
#include <limits>

#include "stream/StreamValueRead.h"

namespace {

TStreamStringRefusal LengthRefusal(std::int64_t length, std::int64_t remaining) {
  if (length < 0) return TStreamStringRefusal::LengthNegative;
  if (length % 2 != 0) return TStreamStringRefusal::LengthOdd;
  // Compared with what remains before anything is allocated: a 64-bit length never wraps here.
  if (length > remaining) return TStreamStringRefusal::LengthBeyondData;
  // A file can hold more than a 32-bit process can address.
  if (static_cast<std::uint64_t>(length) > std::numeric_limits<std::size_t>::max() / 2)
    return TStreamStringRefusal::LengthBeyondMemory;
  return TStreamStringRefusal::None;
}

}  // namespace

std::u16string StreamStringRead(TStream& stream, TStreamStringField& field) {
  field = {stream.Position(), stream.Remaining(), 0, TStreamStringRefusal::None};
  std::uint8_t lengthBytes[8] = {};
  if (field.Remaining < 8 || stream.Read(lengthBytes, 8) < 8) {
    field.Refusal = TStreamStringRefusal::LengthCut;
    return {};
  }
  field.Length = LittleEndianDecode<std::int64_t>(lengthBytes);
  field.Refusal = LengthRefusal(field.Length, stream.Remaining());
  if (field.Refusal != TStreamStringRefusal::None) return {};
  // Straight into the string: on a little-endian machine the bytes are the code units already.
  std::u16string text(static_cast<std::size_t>(field.Length / 2), u'\0');
  const std::int64_t delivered = stream.Read(text.data(), field.Length);
  text.resize(static_cast<std::size_t>(delivered / 2));
  if constexpr (std::endian::native != std::endian::little) {
    for (char16_t& unit : text) unit = static_cast<char16_t>((unit >> 8) | (unit << 8));
  }
  return text;
}

std::u16string StreamStringRead(TStream& stream) {
  TStreamStringField ignored;
  return StreamStringRead(stream, ignored);
}
