/*
 * Builds JSON strings from UTF-16, with UTF-8 input decoded first so that both entry points share
 * one set of escaping rules. The text is walked unit by unit, a surrogate pair counting as one
 * step.
 */
#include "tools/common/JsonText.h"

#include <cstdio>

#include "tools/common/Utf8Text.h"

namespace {

std::string JsonEscape(unsigned value) {
  // Room for a backslash, "u", four digits and the closing zero, 7 in all; callers pass one UTF-16
  // unit, at most FFFF.
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\u%04X", value);
  return escape;
}

}  // namespace

std::string JsonQuote(const std::u16string& text) {
  std::string quoted = "\"";
  for (std::size_t index = 0; index < text.size(); ++index) {
    const char16_t unit = text[index];
    if (unit == u'"')
      quoted += "\\\"";
    else if (unit == u'\\')
      quoted += "\\\\";
    else if (unit == u'\n')
      quoted += "\\n";
    else if (unit == u'\t')
      quoted += "\\t";
    else if (unit == u'\r')
      quoted += "\\r";
    else if (unit < 0x20)
      quoted += JsonEscape(unit);
    else if (unit >= 0xD800 && unit <= 0xDBFF && index + 1 < text.size() && text[index + 1] >= 0xDC00 &&
             text[index + 1] <= 0xDFFF) {
      // Both halves must be converted in one call: apart, each would count as unpaired.
      quoted += Utf8Of(text.substr(index, 2));
      ++index;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      quoted += JsonEscape(unit);
    } else {
      quoted += Utf8Of(std::u16string(1, unit));
    }
  }
  return quoted + "\"";
}

std::string JsonQuoteUtf8(std::string_view text) { return JsonQuote(Utf8DecodeLossy(text)); }
