// The list of regional terms: each row says what the dictionary it names records, and none is
// found where its region does not apply.
#include "tools/checks/RegionalTerms.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <opencc/Lexicon.hpp>
#include <opencc/MarisaDict.hpp>

#include "tools/common/Utf8Text.h"

namespace {

using TDictionary = std::map<std::string, std::vector<std::string>>;

// Copies one OpenCC dictionary into a plain map, from each key to its values in the dictionary's
// own order. That order matters, because the tests below take the first value as the preferred
// form.
TDictionary DictionaryRead(const char* name) {
  const std::string path = std::string(LCLIB_OPENCC_DATA) + "/" + name + ".ocd2";
  // The deleter closes the file on every way out, an exception from the dictionary reader
  // included. A null pointer is not passed to fclose, so a failed open needs no special case here.
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) throw std::runtime_error(path + " cannot be opened");
  TDictionary dictionary;
  const opencc::LexiconPtr lexicon = opencc::MarisaDict::NewFromFile(file.get())->GetLexicon();
  for (const auto& entry : *lexicon) dictionary[entry->Key()] = entry->Values();
  return dictionary;
}

// A text in Simplified script, character by character, by each character's first form.
std::string Simplified(const std::string& text, const TDictionary& characters) {
  std::size_t bad = 0;
  const std::u16string units = *Utf8Decode(text, bad);
  std::string simplified;
  for (const char16_t unit : units) {
    const std::string character = Utf8Of(std::u16string(1, unit));
    const auto found = characters.find(character);
    // A character without an entry is the same in both scripts as far as this table knows, so it
    // is kept as it stands. Where the table offers several forms, the first one wins.
    simplified += found == characters.end() ? character : found->second.front();
  }
  return simplified;
}

// Splits the usual term of a row at " or ", so "a or b" gives "a" and "b". A text without the
// separator comes back whole, and the result has at least one element, which lets the caller use
// front().
std::vector<std::string> Alternatives(const std::string& usual) {
  std::vector<std::string> alternatives;
  for (std::size_t start = 0;;) {
    const std::size_t next = usual.find(" or ", start);
    // At the last piece next is npos, and the huge count that results is cut by substr to the end
    // of the text.
    alternatives.push_back(usual.substr(start, next - start));
    if (next == std::string::npos) return alternatives;
    start = next + 4;
  }
}

TEST(RegionalTermsTest, EachRowIsWhatItsSourceRecords) {
  const TDictionary taiwan = DictionaryRead("TWPhrases");
  const TDictionary taiwanReversed = DictionaryRead("TWPhrasesRev");
  const TDictionary toSimplified = DictionaryRead("TSCharacters");
  TDictionary mainland;
  // Both sides of the reversed dictionary are converted, because the Mainland rows are written in
  // Simplified script. Two keys that become the same after conversion share one entry, with their
  // values appended in key order.
  for (const auto& [term, usual] : taiwanReversed)
    for (const std::string& each : usual)
      mainland[Simplified(term, toSimplified)].push_back(Simplified(each, toSimplified));
  std::set<std::pair<int, std::u16string>> seen;
  for (const TRegionalTerm& row : RegionalTermsAll()) {
    const std::string term = Utf8Of(row.Term);
    // The region is part of the key, so one term may be listed for two regions but not twice for
    // the same one.
    EXPECT_TRUE(seen.insert({static_cast<int>(row.Region), row.Term}).second) << term << " is listed twice";
    const TDictionary* source = nullptr;
    if (std::string(row.Source) == "OpenCC TWPhrases") source = &taiwan;
    if (std::string(row.Source) == "OpenCC TWPhrasesRev, in Simplified script") source = &mainland;
    // An unknown source name ends the test here, before the null pointer is used.
    ASSERT_NE(source, nullptr) << term << ": no dictionary to hold it to";
    const auto entry = source->find(term);
    ASSERT_NE(entry, source->end()) << term << " is not in " << row.Source;
    // The first alternative must be the dictionary's first value; the loop below accepts the
    // others at any position.
    EXPECT_EQ(Alternatives(Utf8Of(row.Usual)).front(), entry->second.front()) << term;
    for (const std::string& alternative : Alternatives(Utf8Of(row.Usual)))
      EXPECT_NE(std::find(entry->second.begin(), entry->second.end(), alternative), entry->second.end())
          << term << ": " << alternative << " is not in " << row.Source;
  }
}

TEST(RegionalTermsTest, FoundOnceEachInTheTextsOrder) {
  const struct {
    const char* reason;
    TChineseRegion region;
    std::u16string text;
    std::vector<std::u16string> terms;
  } rows[] = {
      {"two terms in their order", TChineseRegion::Taiwan, u"在屏幕上打印", {u"屏幕", u"打印"}},
      {"a term twice is found once", TChineseRegion::Taiwan, u"軟件與軟件", {u"軟件"}},
      {"the longest term at a place", TChineseRegion::Taiwan, u"打開文件夾", {u"文件夾"}},
      {"a Mainland term is no fault in the Mainland", TChineseRegion::Mainland, u"软件与鼠标", {}},
      {"no list for a language without a region", TChineseRegion::None, u"軟件", {}},
      {"an empty text", TChineseRegion::Taiwan, u"", {}},
  };
  for (const auto& row : rows) {
    std::vector<std::u16string> found;
    for (const TRegionalTerm* term : RegionalTermsFind(row.text, row.region)) found.push_back(term->Term);
    EXPECT_EQ(found, row.terms) << row.reason;
  }
}

}  // namespace
