#include "tools/review/ReviewWordDiff.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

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

// The most pairs of words compared: a table of this many counts is a few MB.
constexpr std::size_t CompareMost = 1000000;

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
  // The words both texts begin and end with are kept as they are; only the middle is compared.
  std::size_t head = 0;
  while (head < old.size() && head < now.size() && old[head] == now[head]) ++head;
  std::size_t tail = 0;
  while (tail < old.size() - head && tail < now.size() - head &&
         old[old.size() - 1 - tail] == now[now.size() - 1 - tail])
    ++tail;
  const std::size_t oldEnd = old.size() - tail;
  const std::size_t nowEnd = now.size() - tail;
  std::vector<TWordDiffPart> parts;
  for (std::size_t index = 0; index < head; ++index) PartAdd(parts, TWordChange::Kept, old[index]);
  const std::size_t rows = oldEnd - head;
  const std::size_t columns = nowEnd - head;
  if (rows != 0 && columns != 0 && rows <= CompareMost / columns) {
    // common[i][j]: the longest common sequence of the middles' words from i and from j on.
    std::vector<std::uint32_t> common((rows + 1) * (columns + 1), 0);
    const auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return common[i * (columns + 1) + j]; };
    for (std::size_t i = rows; i-- > 0;)
      for (std::size_t j = columns; j-- > 0;)
        at(i, j) = old[head + i] == now[head + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < rows || j < columns) {
      if (i < rows && j < columns && old[head + i] == now[head + j]) {
        PartAdd(parts, TWordChange::Kept, old[head + i++]);
        ++j;
      } else if (i < rows && (j == columns || at(i + 1, j) >= at(i, j + 1))) {
        PartAdd(parts, TWordChange::Removed, old[head + i++]);
      } else {
        PartAdd(parts, TWordChange::Added, now[head + j++]);
      }
    }
  } else {
    // One side is empty, or the middles are too long to compare word by word: all of one goes, all
    // of the other comes.
    for (std::size_t index = head; index < oldEnd; ++index) PartAdd(parts, TWordChange::Removed, old[index]);
    for (std::size_t index = head; index < nowEnd; ++index) PartAdd(parts, TWordChange::Added, now[index]);
  }
  for (std::size_t index = oldEnd; index < old.size(); ++index) PartAdd(parts, TWordChange::Kept, old[index]);
  return parts;
}
