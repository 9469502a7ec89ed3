// UTF-8 to UTF-16 and back for the text sources, with the position of the first fault.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The offset of the first byte of `text` that starts no valid UTF-8 sequence; npos for none.
std::size_t Utf8InvalidFind(std::string_view text);

// The UTF-16 form of `text`; no value when `text` is not valid UTF-8, and `badOffset` then holds
// the byte offset of the first invalid sequence.
std::optional<std::u16string> Utf8Decode(std::string_view text, std::size_t& badOffset);

// The UTF-8 form of `text`. An unpaired surrogate cannot be written in UTF-8: it becomes U+FFFD
// and `lossless` is set to false (it is never set to true).
std::string Utf16Encode(const std::u16string& text, bool& lossless);

// The UTF-8 form of `text` for messages and reports, where an unpaired surrogate may show as U+FFFD.
std::string Utf8Of(const std::u16string& text);

// The UTF-16 form of `text`, each invalid UTF-8 sequence as U+FFFD: for bytes from outside, such
// as a path, that are shown rather than parsed.
std::u16string Utf8DecodeLossy(std::string_view text);

// `text` with "a" to "z" as "A" to "Z" and every other byte as it is: a name or a charset compared
// as Windows and gettext compare them, without regard to ASCII letter case.
std::string AsciiUpperCase(std::string text);
