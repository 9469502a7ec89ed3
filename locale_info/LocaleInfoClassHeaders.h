// The records of the locale description: its values and how the object was last filled.
#pragma once

#include <cstdint>

#include "base/RefString.h"

// The description itself, in record order (the data stores TranslatedBy second, straight after ID).
// A plain value that the tools use as well: the object keeps its options in this form.
struct TLocaleInfoData {
  std::uint32_t ID = 0;
  TUnicodeString NameOnEnglish;
  TUnicodeString NameOnLocal;
  TUnicodeString MicrosoftName;
  std::uint32_t TranslatedBy = 0;

  bool operator==(const TLocaleInfoData&) const = default;
};

namespace LocaleInfoClassHeaders {

using TLocalOptions = TLocaleInfoData;

struct TLocalVariables {
  bool LoadedFromStream = false;
  // The name given to the last successful resource load, exactly as the caller passed it.
  TUnicodeString LoadedFromResName;
};

}  // namespace LocaleInfoClassHeaders
