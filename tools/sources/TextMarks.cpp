/*
 * Finds placeholders, accelerators, shortcuts and outer spaces by scanning UTF-16 text from left
 * to right. Doubled marks are consumed as pairs, so their second half never starts a new mark. The
 * accelerator functions look only at the part before the first tab, while placeholders are sought
 * in the whole text.
 */
#include "tools/sources/TextMarks.h"

namespace {

bool CharacterIsSpace(char16_t character) {
  return character == u' ' || character == u'\u00A0' || character == u'\u3000';
}

}  // namespace

std::vector<std::u16string> TextPlaceholders(const std::u16string& text) {
  std::vector<std::u16string> placeholders;
  // The bound leaves out a lone "%" at the end. "%1 of %%2 %s" gives "%1" and "%s"; repeats are
  // kept.
  for (std::size_t index = 0; index + 1 < text.size(); ++index) {
    if (text[index] != u'%') continue;
    const char16_t next = text[index + 1];
    const bool placeholder = (next >= u'1' && next <= u'9') || next == u's' || next == u'd';
    if (placeholder) placeholders.push_back(text.substr(index, 2));
    // "%%1" is a percent sign and a "1", so the second character is never the start of another.
    if (placeholder || next == u'%') ++index;
  }
  return placeholders;
}

int TextAcceleratorCount(const std::u16string& text) {
  // Without a tab, find gives npos and substr takes the whole text.
  const std::u16string label = text.substr(0, text.find(u'\t'));
  int count = 0;
  for (std::size_t index = 0; index < label.size(); ++index) {
    if (label[index] != u'&') continue;
    if (index + 1 < label.size() && label[index + 1] == u'&') {
      ++index;
      continue;
    }
    ++count;
  }
  return count;
}

std::optional<char16_t> TextAcceleratorLetter(const std::u16string& text) {
  const std::u16string label = text.substr(0, text.find(u'\t'));
  // An "&" at the very end has no letter, though TextAcceleratorCount counts it.
  for (std::size_t index = 0; index + 1 < label.size(); ++index) {
    if (label[index] != u'&') continue;
    const char16_t next = label[index + 1];
    if (next == u'&') {
      ++index;
      continue;
    }
    return next >= u'a' && next <= u'z' ? static_cast<char16_t>(next - u'a' + u'A') : next;
  }
  return std::nullopt;
}

std::optional<std::u16string> TextShortcut(const std::u16string& text) {
  const std::size_t tab = text.find(u'\t');
  if (tab == std::u16string::npos) return std::nullopt;
  // A tab at the end gives an empty shortcut, not a missing one.
  return text.substr(tab + 1);
}

bool TextSpaceLeads(const std::u16string& text) { return !text.empty() && CharacterIsSpace(text.front()); }

bool TextSpaceTrails(const std::u16string& text) { return !text.empty() && CharacterIsSpace(text.back()); }
