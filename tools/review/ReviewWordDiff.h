// The words that changed between two texts, for showing how a source text moved on.
#pragma once

#include <string>
#include <vector>

enum class TWordChange { Kept, Removed, Added };

struct TWordDiffPart {
  TWordChange Change = TWordChange::Kept;
  std::u16string Text;
};

// `before` turned into `after`, word by word (a word is a run of characters without a space, and the
// spaces between words count as words too): a longest common sequence of words is kept, the rest
// removed or added, removals before additions. Adjacent parts of one kind are joined; two equal
// texts give one kept part, two empty ones none. The words both begin and end with are kept without
// a comparison; where what lies between is still too long to compare word by word (a million
// pairs), it is removed and added whole.
std::vector<TWordDiffPart> WordDiff(const std::u16string& before, const std::u16string& after);
