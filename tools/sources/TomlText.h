// Values written as TOML text by the dumps.
#pragma once

#include <string>

// A basic TOML string in double quotes, UTF-8, with quotes, backslashes and control characters
// escaped. An unpaired surrogate is written as U+FFFD and sets `lossless` to false.
std::string TomlStringQuote(const std::u16string& text, bool& lossless);

// An 8-bit code as a TOML string: printable ASCII as it is, every other byte as \u00XX.
std::string TomlCodeQuote(const std::string& code);
