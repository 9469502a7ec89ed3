#include "stream/StreamStringRead.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <utility>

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

// Reads into `text`, which is empty; false when the stream fails or memory runs out.
bool StringRead(TStream& stream, TUnicodeString& text, TStreamStringField& field) {
  field = {stream.Position(), stream.Remaining(), 0, TStreamStringRefusal::None};
  std::uint8_t lengthBytes[8] = {};
  if (field.Remaining < 8) {
    field.Refusal = TStreamStringRefusal::LengthCut;
    return true;
  }
  const std::int64_t lengthDelivered = stream.Read(lengthBytes, 8);
  if (lengthDelivered < 0) return false;
  if (lengthDelivered < 8) {
    field.Refusal = TStreamStringRefusal::LengthCut;
    return true;
  }
  field.Length = LittleEndianDecode<std::int64_t>(lengthBytes);
  field.Refusal = LengthRefusal(field.Length, stream.Remaining());
  if (field.Refusal != TStreamStringRefusal::None) return true;
  // Straight into the string: on a little-endian machine the bytes are the code units already.
  char16_t* units = text.UnitsAllocate(static_cast<std::size_t>(field.Length / 2));
  if (units == nullptr) return false;
  const std::int64_t delivered = stream.Read(units, field.Length);
  if (delivered < 0) return false;
  text.Shorten(static_cast<std::size_t>(delivered / 2));
  if constexpr (std::endian::native != std::endian::little) {
    for (std::size_t index = 0; index < text.size(); ++index)
      units[index] = static_cast<char16_t>((units[index] >> 8) | (units[index] << 8));
  }
  return true;
}

}  // namespace

bool StreamStringRead(TStream& stream, TUnicodeString& text, TStreamStringField& field) {
  TUnicodeString read;
  if (!StringRead(stream, read, field)) return false;
  text = std::move(read);
  return true;
}

bool StreamStringRead(TStream& stream, TUnicodeString& text) {
  TStreamStringField ignored;
  return StreamStringRead(stream, text, ignored);
}
