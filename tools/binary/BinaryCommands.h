// lctool pack, dump and verify: the sources to a library's binary resources, one resource back, and a
// library file's resources against their digest.
#pragma once

#include "tools/common/LctoolCommand.h"

void PackCommandAdd(CLI::App& app, TLctoolCommandRun& run);
void DumpCommandAdd(CLI::App& app, TLctoolCommandRun& run);
void VerifyCommandAdd(CLI::App& app, TLctoolCommandRun& run);
