// The records of the locale description: its values and how the object was last filled.
#pragma once

#include <cstdint>
#include <string>

namespace LocaleInfoClassHeaders {

// The description itself, in record order (the data stores TranslatedBy second, straight after ID).
struct TLocalOptions {
  std::uint32_t ID = 0;
  std::u16string NameOnEnglish;
  std::u16string NameOnLocal;
  std::u16string MicrosoftName;
  std::uint32_t TranslatedBy = 0;
};

struct TLocalVariables {
  bool LoadedFromStream = false;
  // The name given to the last successful resource load, exactly as the caller passed it.
  std::u16string LoadedFromResName;
};

}  // namespace LocaleInfoClassHeaders
