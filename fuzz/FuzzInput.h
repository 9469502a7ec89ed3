// A cursor over a fuzzer's input: the harnesses take their choices from it, byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class TFuzzInput {
 public:
  TFuzzInput(const std::uint8_t* data, std::size_t size) : Data(data), Size(size) {}

  // An unsigned value of sizeof(T) bytes, little-endian; the bytes that are missing at the end of
  // the input read as zero.
  template <typename T>
  T Take() {
    T value = 0;
    for (std::size_t index = 0; index < sizeof(T) && Offset < Size; ++index)
      value = static_cast<T>(value | static_cast<T>(static_cast<T>(Data[Offset++]) << (8 * index)));
    return value;
  }

  // Up to `count` bytes; fewer when the input runs out.
  std::vector<std::uint8_t> Bytes(std::size_t count) {
    const std::size_t taken = count < Size - Offset ? count : Size - Offset;
    std::vector<std::uint8_t> bytes(Data + Offset, Data + Offset + taken);
    Offset += taken;
    return bytes;
  }

  std::vector<std::uint8_t> Rest() { return Bytes(Size - Offset); }
  bool Empty() const { return Offset == Size; }

 private:
  const std::uint8_t* Data;
  std::size_t Size;
  std::size_t Offset = 0;
};
