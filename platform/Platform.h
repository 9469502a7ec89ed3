// What the library needs of the operating system; one source file per platform implements it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The bytes of the raw data resource (RCDATA) named `name` in the module that holds this code,
// never the host's; the name is matched without regard to letter case. No value when there is none.
// The bytes stay valid while the module is loaded.
std::optional<std::span<const std::uint8_t>> ResourceBytesFind(std::u16string_view name);

// Upper-cases `count` UTF-16 code units in place, one code unit for one, independent of the
// process's locale settings. ASCII "a" to "z" become "A" to "Z"; other ASCII stays as it is.
void CodeUnitsUpperCase(char16_t* units, std::size_t count);

// The text in the system's default 8-bit (ANSI) code page; ASCII comes out unchanged. Returns the
// converted text's length in bytes and writes it into `buffer` only when `capacity` holds it all,
// so that a caller asks for the length first. 0 when the conversion fails.
std::size_t AnsiTextConvert(std::u16string_view text, char* buffer, std::size_t capacity);
