// lctool query: a built library loaded as a host loads it, and what it answers.
#pragma once

#include "tools/common/LctoolCommand.h"

void QueryCommandAdd(CLI::App& app, TLctoolCommandRun& run);
