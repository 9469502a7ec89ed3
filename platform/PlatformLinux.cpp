// The platform seam on i386 Linux: resources come from the table the build embeds; text maps as
// the Windows build maps it, from tables of our own.
#include "platform/Platform.h"

#include "platform/CodeUnitsPortable.h"
#include "platform/EmbeddedResource.h"

namespace {

// Zero-initialised before any constructor runs, so registration order never matters.
const TEmbeddedResource* Registered = nullptr;
std::size_t RegisteredCount = 0;

bool NamesEqualIgnoringCase(const char16_t* stored, std::u16string_view wanted) {
  std::size_t index = 0;
  for (; stored[index] != 0; ++index) {
    if (index == wanted.size() || CodeUnitUpperCase(stored[index]) != CodeUnitUpperCase(wanted[index])) return false;
  }
  return index == wanted.size();
}

}  // namespace

void EmbeddedResourcesRegister(const TEmbeddedResource* resources, std::size_t count) {
  Registered = resources;
  RegisteredCount = count;
}

std::optional<std::span<const std::uint8_t>> ResourceBytesFind(std::u16string_view name) {
  for (std::size_t index = 0; index < RegisteredCount; ++index) {
    const TEmbeddedResource& resource = Registered[index];
    if (NamesEqualIgnoringCase(resource.Name, name))
      return std::span<const std::uint8_t>(resource.Bytes, resource.Size);
  }
  return std::nullopt;
}

void CodeUnitsUpperCase(char16_t* units, std::size_t count) { CodeUnitsUpperCasePortable(units, count); }

std::size_t AnsiTextConvert(std::u16string_view text, char* buffer, std::size_t capacity) {
  return AnsiTextConvertPortable(text, buffer, capacity);
}
