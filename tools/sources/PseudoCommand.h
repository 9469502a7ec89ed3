// lctool pseudo: the pseudo-locale written from the source language.
#pragma once

#include "tools/common/LctoolCommand.h"

void PseudoCommandAdd(CLI::App& app, TLctoolCommandRun& run);
