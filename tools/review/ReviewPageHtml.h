// A review page as one self-contained HTML file, and the index of every language's page.
#pragma once

#include <string>

#include "tools/checks/LanguageStatus.h"
#include "tools/review/ReviewPage.h"

// The page: figures and findings at the top, filters, then the strings grouped by window and area
// in the reference's order. Inline style and script only; it fetches nothing. The filters start from
// the address's fragment, such as "#state=untranslated&warnings=1&text=save".
std::string ReviewPageHtml(const TReviewPage& page);

// One row per language with the figures of lctool status, each linking to <code>.html beside it.
std::string ReviewIndexHtml(const TStatusReport& report);
