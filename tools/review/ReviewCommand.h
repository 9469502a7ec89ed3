// lctool review: a language's strings as a page for a reviewer, or every language's page and an index.
#pragma once

#include "tools/common/LctoolCommand.h"

void ReviewCommandAdd(CLI::App& app, TLctoolCommandRun& run);
