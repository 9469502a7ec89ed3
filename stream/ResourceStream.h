// A read-only stream over a raw data resource of the library's own module.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "stream/MemoryStream.h"

class TResourceStream : public TMemoryStream {
 public:
  // Opens the RCDATA resource named `name` (any letter case). When the module has no such
  // resource, Found() is false and the stream is empty.
  explicit TResourceStream(std::u16string_view name);

  bool Found() const { return IsFound; }

 private:
  TResourceStream(std::optional<std::span<const std::uint8_t>> bytes);

  bool IsFound;
};
