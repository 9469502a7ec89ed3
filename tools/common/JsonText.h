// Strings written as JSON strings.
#pragma once

#include <string>
#include <string_view>

// `text` quoted as a JSON string, in UTF-8; an unpaired surrogate as a \u escape.
std::string JsonQuote(const std::u16string& text);

// `text`, UTF-8 such as a path or a name, quoted as a JSON string; an invalid sequence shows as U+FFFD.
std::string JsonQuoteUtf8(std::string_view text);
