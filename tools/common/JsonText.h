// Strings written as JSON strings.
#pragma once

#include <string>

// `text` quoted as a JSON string, in UTF-8; an unpaired surrogate as a \u escape.
std::string JsonQuote(const std::u16string& text);
