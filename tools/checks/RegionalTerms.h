// The user-interface terms that one Chinese region uses where another has its own, and the check
// that finds them in a text.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/checks/ChineseScript.h"

// One term of another region's usage, in the script of `Region`, and the term that `Region` writes
// for it. Only terms whose meaning in a user interface is the same everywhere are listed (文件,
// document or file, and 項目, item or project, are not).
struct TRegionalTerm {
  TChineseRegion Region;
  const char16_t* Term;
  const char16_t* Usual;  // one term, or several joined by " or " where the meaning decides
  const char* Source;     // where the pair is recorded
};

// The whole list, in the order it is written.
const std::vector<TRegionalTerm>& RegionalTermsAll();

// The terms of the list that `text` contains for `region`, each once, in the order they first
// appear; a term inside a longer listed term is not found again. One pass over the text.
std::vector<const TRegionalTerm*> RegionalTermsFind(const std::u16string& text, TChineseRegion region);

// "軟件: in Taiwan usually 軟體" for each term found: `finding(what, expected)`.
void RegionalTermsReport(const std::u16string& text, TChineseRegion region,
                         const std::function<void(std::string, std::string)>& finding);
