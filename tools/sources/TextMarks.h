// The parts of a text that a translation must carry over from its source: placeholders, the
// accelerator and the shortcut after a tab.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The placeholders %1 to %9, %s and %d in order of appearance; "%%" is a percent sign, not one.
std::vector<std::u16string> TextPlaceholders(const std::u16string& text);

// How many accelerator marks "&" the part before the shortcut holds; "&&" is an ampersand itself.
int TextAcceleratorCount(const std::u16string& text);

// The letter after the first accelerator mark, upper-cased when ASCII; no value without one.
std::optional<char16_t> TextAcceleratorLetter(const std::u16string& text);

// The shortcut: what follows the first tab, as in "Save\tCtrl+S". No value without a tab.
std::optional<std::u16string> TextShortcut(const std::u16string& text);

// Whether the text begins or ends with a space (ASCII, no-break or ideographic).
bool TextSpaceLeads(const std::u16string& text);
bool TextSpaceTrails(const std::u16string& text);
