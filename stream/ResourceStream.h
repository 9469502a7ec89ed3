// A read-only stream over a raw data resource of the library's own module.
#pragma once

#include <string>

#include "stream/MemoryStream.h"

class TResourceStream : public TMemoryStream {
 public:
  // Opens the RCDATA resource named `name` (any letter case). Raises TStreamError when the module
  // has no such resource.
  explicit TResourceStream(const std::u16string& name);
};
