// lctool pack and lctool dump: the sources to a library's binary resources, and one resource back.
#pragma once

#include "tools/common/LctoolCommand.h"

void PackCommandAdd(CLI::App& app, TLctoolCommandRun& run);
void DumpCommandAdd(CLI::App& app, TLctoolCommandRun& run);
