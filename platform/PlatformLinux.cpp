// The platform seam on i386 Linux: resources come from the table the build embeds.
#include "platform/Platform.h"

#include "platform/EmbeddedResource.h"

namespace {

// Zero-initialised before any constructor runs, so registration order never matters.
const TEmbeddedResource* Registered = nullptr;
std::size_t RegisteredCount = 0;

// ASCII and the Latin-1 letters; every other code unit maps to itself. Fixed, so that it never
// follows the process's locale settings.
char16_t CodeUnitUpper(char16_t unit) {
  if (unit >= u'a' && unit <= u'z') return static_cast<char16_t>(unit - 0x20);
  if (unit >= 0x00E0 && unit <= 0x00FE && unit != 0x00F7) return static_cast<char16_t>(unit - 0x20);
  if (unit == 0x00FF) return 0x0178;
  return unit;
}

bool NamesEqualIgnoringCase(const char16_t* stored, const std::u16string& wanted) {
  std::size_t index = 0;
  for (; stored[index] != 0; ++index) {
    if (index == wanted.size() || CodeUnitUpper(stored[index]) != CodeUnitUpper(wanted[index]))
      return false;
  }
  return index == wanted.size();
}

}  // namespace

void EmbeddedResourcesRegister(const TEmbeddedResource* resources, std::size_t count) {
  Registered = resources;
  RegisteredCount = count;
}

std::optional<std::span<const std::uint8_t>> ResourceBytesFind(const std::u16string& name) {
  for (std::size_t index = 0; index < RegisteredCount; ++index) {
    const TEmbeddedResource& resource = Registered[index];
    if (NamesEqualIgnoringCase(resource.Name, name))
      return std::span<const std::uint8_t>(resource.Bytes, resource.Size);
  }
  return std::nullopt;
}

void CodeUnitsUpperCase(char16_t* units, std::size_t count) {
  for (std::size_t index = 0; index < count; ++index) units[index] = CodeUnitUpper(units[index]);
}

std::string AnsiTextConvert(const std::u16string& text) {
  std::string converted;
  converted.reserve(text.size());
  for (char16_t unit : text) converted.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
  return converted;
}
