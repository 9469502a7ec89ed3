// What lctool query prints: a report for a person, or the same as JSON for scripts.
#pragma once

#include <string>

#include "tools/query/LocaleLibraryQuery.h"

// UTF-8 text, one value a line; texts escaped as in the strings source, so each stays on its line.
std::string QueryReportText(const std::string& library, const TLocaleLibraryReport& report);

// One JSON object with the protocol's field names; strings as JSON strings (an unpaired surrogate
// as a \u escape).
std::string QueryReportJson(const std::string& library, const TLocaleLibraryReport& report);
