// A language folder's review page filled from its sources, checked against the reference beside it.
#pragma once

#include <filesystem>
#include <string>

#include "tools/review/ReviewPage.h"

// The reference is `referenceFolder`, or when that is empty <folder>/../0409. Every fault lands in the
// page's findings, with file:line; the strings of the sound lines are reviewed all the same. A folder
// without a reference gets a page with that error and no strings.
TReviewPage ReviewPageFill(const std::filesystem::path& folder, const std::filesystem::path& referenceFolder);
