// lctool's po and xliff commands: a language's strings out to PO editors and CAT tools, and back.
#pragma once

#include "tools/common/LctoolCommand.h"

// Adds the commands to `app`; once `app` has parsed a command line that names one of them, `run`
// runs it and gives the exit status. A build without the PO and XLIFF libraries adds none and
// says so in the help.
void ExchangeCommandsAdd(CLI::App& app, TLctoolCommandRun& run);
