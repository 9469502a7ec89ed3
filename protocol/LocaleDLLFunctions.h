// A host's view of a loaded locale library: its six exports, looked up by name.
#pragma once

#include <string>

#include "platform/LibraryLoad.h"
#include "protocol/LocaleDLLExports.h"

struct TLocaleDLLFunctions {
  TLocaleDLLLifecycleFunction ProtocolVersionGet = nullptr;
  TLocaleDLLLifecycleFunction Initialize = nullptr;
  TLocaleDLLLifecycleFunction UnInitialize = nullptr;
  TLocaleDLLQueryFunction DLLInfoGet = nullptr;
  TLocaleDLLQueryFunction InfoGet = nullptr;
  TLocaleDLLQueryFunction DataGet = nullptr;
};

// Looks up all six exports. Returns the names of those the library lacks, in export order and
// separated by ", "; empty when it has them all. A missing export stays null.
std::string LocaleDLLFunctionsFind(TLibraryHandle library, TLocaleDLLFunctions& functions);
