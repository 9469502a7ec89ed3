#include "base/TextPointKey.h"

#include "platform/Platform.h"

void TextPointNormalize(char16_t* Units, std::size_t Count) {
  // Text points are ASCII nearly always: those are upper-cased here, and the platform maps the
  // rest, which leaves ASCII capitals as they are.
  char16_t seen = 0;
  for (std::size_t index = 0; index < Count; ++index) {
    const char16_t unit = Units[index];
    seen |= unit;
    // Without a branch, so that the compiler can take several units a step.
    Units[index] = static_cast<char16_t>(unit - (static_cast<char16_t>(unit - u'a') < 26 ? 0x20 : 0));
  }
  if (seen >= 0x80) CodeUnitsUpperCase(Units, Count);
}
