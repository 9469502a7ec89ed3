// Upper-casing and ANSI conversion without the operating system: the Linux twin must key text
// exactly as the Windows build does, and the Windows build's tests check that it does.
#pragma once

#include <cstddef>
#include <string_view>

// The unit as Windows' CharUpperBuffW upper-cases it alone, from the table that the build
// generates (scripts/upper-case-table): the simple uppercase mapping when it stays in the BMP and
// lower-cases back to the unit. Surrogates, unassigned units and units without one come back as
// they are, and so do letters such as final sigma and dotless i, whose capital lower-cases to
// another letter.
char16_t CodeUnitUpperCase(char16_t unit);

// Upper-cases `count` units in place through CodeUnitUpperCase, one unit at a time. Unlike
// CharUpperBuffW it leaves a surrogate pair as it is, even when its code point has a capital.
void CodeUnitsUpperCasePortable(char16_t* units, std::size_t count);

// One byte per code unit: ASCII unchanged, every other unit '?', since the Linux build has no
// code page. Returns the length and writes the bytes as AnsiTextConvert does.
std::size_t AnsiTextConvertPortable(std::u16string_view text, char* buffer, std::size_t capacity);
