// How the library's strings appear in a failed expectation: quoted, non-ASCII code units as \uXXXX.
#pragma once

#include <cstdio>
#include <ostream>

#include "base/RefString.h"

inline void PrintTo(const TUnicodeString& text, std::ostream* out) {
  *out << '"';
  for (char16_t unit : text) {
    if (unit >= 0x20 && unit < 0x7F) {
      *out << static_cast<char>(unit);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(unit));
      *out << escaped;
    }
  }
  *out << '"';
}

inline void PrintTo(const TAnsiString& text, std::ostream* out) { *out << '"' << text.View() << '"'; }
