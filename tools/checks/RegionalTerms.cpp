/*
 * Finds words in a Chinese text that belong to another region's usage and names the usual word for
 * each. The table of terms is indexed once by region and first code unit; RegionalTermsFind walks
 * a text with that index, and RegionalTermsReport turns the matches into messages for the caller's
 * function.
 */
#include "tools/checks/RegionalTerms.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "tools/common/Utf8Text.h"

namespace {

// OpenCC's TWPhrases gives each Mainland term (in Traditional script) the term of Taiwan; its
// TWPhrasesRev the reverse, written here in Simplified script by OpenCC's TSCharacters. A test
// holds every row to the dictionary it names.
const char* const OpenCcTaiwan = "OpenCC TWPhrases";
const char* const OpenCcMainland = "OpenCC TWPhrasesRev, in Simplified script";

// Each row holds for one region only: 滑鼠 is the usual word in the Taiwan rows and the one to avoid
// in the Mainland rows. A term must not be empty, since its first unit is the index key and its
// length moves the search on. The usual word is text for a message, not always a replacement, as
// "影片 or 視訊" shows. Hong Kong has no rows, so nothing is found for it.
const std::vector<TRegionalTerm> Terms = {
    {TChineseRegion::Taiwan, u"軟件", u"軟體", OpenCcTaiwan},
    {TChineseRegion::Taiwan, u"默認", u"預設", OpenCcTaiwan},
    {TChineseRegion::Taiwan, u"菜單", u"選單", OpenCcTaiwan},
    {TChineseRegion::Taiwan, u"鼠標", u"滑鼠", OpenCcTaiwan},
    {TChineseRegion::Taiwan, u"打印", u"列印", OpenCcTaiwan},
    {TChineseRegion::Taiwan, u"屏幕", u"螢幕", OpenCcTaiwan},
    {TChineseRegion::Taiwan, u"網絡", u"網路", OpenCcTaiwan},
    {TChineseRegion::Taiwan, u"視頻", u"影片 or 視訊", OpenCcTaiwan},
    {TChineseRegion::Taiwan, u"文件夾", u"資料夾", OpenCcTaiwan},
    {TChineseRegion::Taiwan, u"硬盤", u"硬碟", OpenCcTaiwan},
    {TChineseRegion::Taiwan, u"內存", u"記憶體", OpenCcTaiwan},
    {TChineseRegion::Taiwan, u"服務器", u"伺服器", OpenCcTaiwan},
    {TChineseRegion::Taiwan, u"數據庫", u"資料庫", OpenCcTaiwan},
    {TChineseRegion::Taiwan, u"信息", u"資訊", OpenCcTaiwan},
    {TChineseRegion::Taiwan, u"程序", u"程式", OpenCcTaiwan},
    {TChineseRegion::Taiwan, u"窗口", u"視窗", OpenCcTaiwan},
    {TChineseRegion::Taiwan, u"光標", u"游標", OpenCcTaiwan},
    {TChineseRegion::Mainland, u"软体", u"软件", OpenCcMainland},
    {TChineseRegion::Mainland, u"滑鼠", u"鼠标", OpenCcMainland},
    {TChineseRegion::Mainland, u"列印", u"打印", OpenCcMainland},
    {TChineseRegion::Mainland, u"萤幕", u"屏幕", OpenCcMainland},
    {TChineseRegion::Mainland, u"网路", u"网络", OpenCcMainland},
    {TChineseRegion::Mainland, u"资料夹", u"文件夹", OpenCcMainland},
    {TChineseRegion::Mainland, u"硬碟", u"硬盘", OpenCcMainland},
    {TChineseRegion::Mainland, u"记忆体", u"内存", OpenCcMainland},
    {TChineseRegion::Mainland, u"伺服器", u"服务器", OpenCcMainland},
    {TChineseRegion::Mainland, u"资料库", u"数据库", OpenCcMainland},
    {TChineseRegion::Mainland, u"选单", u"菜单", OpenCcMainland},
};

// The terms of each region by their first code unit, the longest first: each position of a text
// costs one hash lookup.
using TTermsByFirstUnit = std::unordered_map<char16_t, std::vector<const TRegionalTerm*>>;

const TTermsByFirstUnit& TermsOf(TChineseRegion region) {
  // Built on the first call and kept from then on. It points to the rows of Terms, so the first
  // call must come after that table is initialized.
  static const std::map<TChineseRegion, TTermsByFirstUnit> Index = [] {
    std::map<TChineseRegion, TTermsByFirstUnit> index;
    for (const TRegionalTerm& term : Terms) index[term.Region][term.Term[0]].push_back(&term);
    // 资料夹 and 资料库 share the list under 资. Sorting by length lets the search stop at its first hit,
    // since a shorter term can then not hide a longer one that begins with it; terms of equal
    // length keep the order of the table.
    for (auto& [region, byFirst] : index)
      for (auto& [first, terms] : byFirst)
        std::stable_sort(terms.begin(), terms.end(), [](const TRegionalTerm* left, const TRegionalTerm* right) {
          return std::u16string_view(left->Term).size() > std::u16string_view(right->Term).size();
        });
    return index;
  }();
  // Static because the function returns a reference, which must outlive the call.
  static const TTermsByFirstUnit None;
  const auto found = Index.find(region);
  return found == Index.end() ? None : found->second;
}

}  // namespace

const std::vector<TRegionalTerm>& RegionalTermsAll() { return Terms; }

// Goes through the text from left to right and takes the longest term at each position. For
// Taiwan, 打印文件夾 matches 打印 at 0, goes on at 2, matches 文件夾 there and ends at 5.
std::vector<const TRegionalTerm*> RegionalTermsFind(const std::u16string& text, TChineseRegion region) {
  std::vector<const TRegionalTerm*> found;
  const TTermsByFirstUnit& terms = TermsOf(region);
  if (terms.empty()) return found;
  const std::u16string_view view(text);
  for (std::size_t index = 0; index < view.size();) {
    const auto candidates = terms.find(view[index]);
    const TRegionalTerm* match = nullptr;
    if (candidates != terms.end())
      for (const TRegionalTerm* term : candidates->second)
        if (view.substr(index).starts_with(term->Term)) {
          match = term;
          break;
        }
    if (match == nullptr) {
      ++index;
      continue;
    }
    // A term that occurs several times is returned once, at the place of its first occurrence.
    if (std::find(found.begin(), found.end(), match) == found.end()) found.push_back(match);
    // Jumps over the whole match, so that no other term is found inside it.
    index += std::u16string_view(match->Term).size();
  }
  return found;
}

// Calls `finding` once for each distinct term, with the fault and then what is expected. For 软体 in
// the Mainland these are "软体: in the Mainland usually 软件" and "软件, or the flag
// ignore-regional-terms".
void RegionalTermsReport(const std::u16string& text, TChineseRegion region,
                         const std::function<void(std::string, std::string)>& finding) {
  // A region that gets rows in Terms needs a name here too, because at() throws for one that is
  // absent.
  static const std::map<TChineseRegion, const char*> RegionNames = {{TChineseRegion::Taiwan, "Taiwan"},
                                                                    {TChineseRegion::HongKong, "Hong Kong"},
                                                                    {TChineseRegion::Mainland, "the Mainland"}};
  for (const TRegionalTerm* term : RegionalTermsFind(text, region)) {
    const std::string usual = Utf8Of(term->Usual);
    finding(Utf8Of(term->Term) + ": in " + RegionNames.at(region) + " usually " + usual,
            usual + ", or the flag ignore-regional-terms");
  }
}
