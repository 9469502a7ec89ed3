#include "stream/ResourceStream.h"

#include "platform/Platform.h"
#include "stream/StreamError.h"

namespace {

std::span<const std::uint8_t> ResourceBytesOpen(const std::u16string& name) {
  auto bytes = ResourceBytesFind(name);
  if (!bytes) throw TStreamError("no such resource");
  return *bytes;
}

}  // namespace

TResourceStream::TResourceStream(const std::u16string& name) : TMemoryStream(ResourceBytesOpen(name)) {}
