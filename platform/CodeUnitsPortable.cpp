// The mapping that does not come from the generated table.
#include "platform/CodeUnitsPortable.h"

void CodeUnitsUpperCasePortable(char16_t* units, std::size_t count) {
  for (std::size_t index = 0; index < count; ++index) units[index] = CodeUnitUpperCase(units[index]);
}

std::string AnsiTextConvertPortable(const std::u16string& text) {
  std::string converted;
  converted.reserve(text.size());
  for (char16_t unit : text) converted.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
  return converted;
}
