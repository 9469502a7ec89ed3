// A language's review as self-contained HTML files, and the index of every language's page.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/checks/LanguageStatus.h"
#include "tools/common/OutputFiles.h"
#include "tools/review/ReviewPage.h"

// How large one page of strings may grow: a browser draws a few thousand rows at once, not a
// hundred thousand.
struct TReviewPaging {
  std::size_t PageStrings = 2000;   // a language of more strings is split; 0 keeps one page whatever the size
  std::size_t PageBytes = 3000000;  // a page of strings closes before a row that would pass this
};

// The page `name` ("0404.html"): figures and findings at the top, filters, then the strings grouped
// by window and area in the reference's order. A language of more than `paging.PageStrings` strings,
// or of rows past `paging.PageBytes`, is split: `name` then holds the figures, the findings and a row per window that
// links its page,
// "<stem>-1.html" and on, each with a run of whole windows (or a part of a larger one) and links to
// its neighbours. Inline style and script only; nothing is fetched. The filters start from the
// address's fragment, such as "#state=untranslated&warnings=1&text=save", and go with every link
// between the pages; "at=window-3" scrolls to a window.
std::vector<TOutputFile> ReviewPageFiles(const TReviewPage& page, const std::string& name, const TReviewPaging& paging);

// One row per language with the figures of lctool status, each linking to <code>.html beside it.
std::string ReviewIndexHtml(const TStatusReport& report);
