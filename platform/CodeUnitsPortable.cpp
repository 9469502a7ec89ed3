// The mapping that does not come from the generated table.
#include "platform/CodeUnitsPortable.h"

// Maps UTF-16 units one by one, without calls to the system.
void CodeUnitsUpperCasePortable(char16_t* units, std::size_t count) {
  for (std::size_t index = 0; index < count; ++index) units[index] = CodeUnitUpperCase(units[index]);
}

std::size_t AnsiTextConvertPortable(std::u16string_view text, char* buffer, std::size_t capacity) {
  // Text that does not fit is not written even in part: 5 units with capacity 4 return 5.
  if (text.size() <= capacity)
    for (std::size_t index = 0; index < text.size(); ++index)
      buffer[index] = text[index] < 0x80 ? static_cast<char>(text[index]) : '?';
  return text.size();
}
