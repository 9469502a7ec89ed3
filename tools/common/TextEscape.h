// The escapes of the strings source's text column: \t, \n, \r and \\.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Tab, line feed, carriage return and backslash written as their escapes; nothing else changes.
std::string TextEscape(std::string_view text);

// The escapes replaced by the characters they stand for. No value when a backslash is followed by
// anything else or by nothing; `badOffset` then holds the offset of that backslash.
std::optional<std::string> TextUnescape(std::string_view text, std::size_t& badOffset);
