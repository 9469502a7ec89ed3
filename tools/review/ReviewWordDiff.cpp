/*
 * Compares two texts word by word. WordsSplit cuts each into alternating runs of spaces and other
 * characters, WordDiff measures their common subsequences in a table and then walks that table
 * from the start, and PartAdd joins neighbours of one kind as they come out.
 */
#include "tools/review/ReviewWordDiff.h"

#include <algorithm>
#include <cstddef>

namespace {

bool CharacterIsSpace(char16_t character) {
  return character == u' ' || character == u'\t' || character == u'\n' || character == u'\r' ||
         character == u'\u00A0' || character == u'\u3000';
}

std::vector<std::u16string> WordsSplit(const std::u16string& text) {
  std::vector<std::u16string> words;
  for (std::size_t start = 0; start < text.size();) {
    const bool space = CharacterIsSpace(text[start]);
    // A run takes at least one character, so the loop moves on each time; "a  b" gives "a", two
    // spaces and "b".
    std::size_t end = start + 1;
    while (end < text.size() && CharacterIsSpace(text[end]) == space) ++end;
    words.push_back(text.substr(start, end - start));
    start = end;
  }
  return words;
}

void PartAdd(std::vector<TWordDiffPart>& parts, TWordChange change, const std::u16string& text) {
  if (!parts.empty() && parts.back().Change == change)
    parts.back().Text += text;
  else
    parts.push_back({change, text});
}

}  // namespace

std::vector<TWordDiffPart> WordDiff(const std::u16string& before, const std::u16string& after) {
  const std::vector<std::u16string> old = WordsSplit(before);
  const std::vector<std::u16string> now = WordsSplit(after);
  // common[i][j]: the longest common sequence of old[i..] and now[j..]. Texts are a line or two.
  std::vector<std::vector<std::size_t>> common(old.size() + 1, std::vector<std::size_t>(now.size() + 1, 0));
  // Filled from the last words backwards, since a cell needs those after it. The extra row and
  // column stay zero and stand for a text that is used up.
  for (std::size_t i = old.size(); i-- > 0;)
    for (std::size_t j = now.size(); j-- > 0;)
      common[i][j] = old[i] == now[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
  std::vector<TWordDiffPart> parts;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < old.size() || j < now.size()) {
    // When the words differ, the walk drops the one whose loss keeps the longer common rest. A tie
    // removes first: "a" against "b" gives "a" removed, then "b" added.
    if (i < old.size() && j < now.size() && old[i] == now[j]) {
      PartAdd(parts, TWordChange::Kept, old[i++]);
      ++j;
    } else if (i < old.size() && (j == now.size() || common[i + 1][j] >= common[i][j + 1])) {
      PartAdd(parts, TWordChange::Removed, old[i++]);
    } else {
      PartAdd(parts, TWordChange::Added, now[j++]);
    }
  }
  return parts;
}
