// A PO string as GNU gettext's writer puts it in a file: escaped, quoted and wrapped at its page
// width of 79 columns by the Unicode line-breaking rules of the library that gettext uses (GNU
// libunistring). gettext's writer converts every character through iconv; this does the same
// work in a fraction of its time, and a test holds the two to the same bytes.
#pragma once

#include <string>
#include <string_view>

// Appends `keyword` and `value` ("msgid", the text) to `out`, every line after `prefix` ("", "#~ ",
// "#| " or "#~| "). False, with nothing appended, where gettext's writer would refuse the value: it
// holds an escape other than \n and \t.
bool PoStringWrite(std::string& out, std::string_view prefix, std::string_view keyword, std::string_view value);
