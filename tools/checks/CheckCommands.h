// lctool check and lctool status: a language's sources verified, and every language's progress.
#pragma once

#include "tools/common/LctoolCommand.h"

void CheckCommandAdd(CLI::App& app, TLctoolCommandRun& run);
void StatusCommandAdd(CLI::App& app, TLctoolCommandRun& run);
