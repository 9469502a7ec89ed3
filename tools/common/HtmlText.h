// Text written into HTML pages.
#pragma once

#include <string>
#include <string_view>

// `text` (UTF-8) with &, <, >, " and ' written as character references, so that it reads as text
// both between tags and in a quoted attribute value.
std::string HtmlEscape(std::string_view text);
