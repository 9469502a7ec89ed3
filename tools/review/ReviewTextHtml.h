// A string's text as HTML, with the marks that a translation must carry over made visible.
#pragma once

#include <cstddef>
#include <string>

// The text escaped for HTML: the accelerator letter underlined (and marked when it clashes),
// "&&" as the ampersand it writes, placeholders and "%%" highlighted, the shortcut after the first
// tab set apart with its "\t", line breaks as "\n" and "\r", and invisible marks such as U+200F
// kept and named beside them, and the spaces at either end and each of two or more in a row
// marked so that they show.
std::string ReviewTextHtml(const std::u16string& text, bool acceleratorClash);
