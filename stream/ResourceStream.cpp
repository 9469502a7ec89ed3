/*
 * Looks the resource up once, then reads its bytes where they lie; a missing one becomes an empty
 * span, and IsFound tells it from an empty resource.
 */
#include "stream/ResourceStream.h"

#include "platform/Platform.h"

TResourceStream::TResourceStream(std::u16string_view name) : TResourceStream(ResourceBytesFind(name)) {}

TResourceStream::TResourceStream(std::optional<std::span<const std::uint8_t>> bytes)
    : TMemoryStream(bytes.value_or(std::span<const std::uint8_t>())), IsFound(bytes.has_value()) {}
