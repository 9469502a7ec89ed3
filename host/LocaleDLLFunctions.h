// A host's view of a loaded locale library: its six exports looked up by name, and how a host
// hands its records over.
#pragma once

#include <cstdint>
#include <string>

#include "include/lclib.h"
#include "platform/LibraryLoad.h"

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

// The address of a host object as a record carries it: 32 bits, which is all of it in a 32-bit
// process.
template <typename T>
TLocaleDLLAddress HostAddressOf(T* pointer) {
  return static_cast<TLocaleDLLAddress>(reinterpret_cast<std::uintptr_t>(pointer));
}

// One query as a host makes it: every argument by address. The error code is the caller's, so
// that a test can preset it and see whether the query wrote it.
inline std::int32_t LocaleDLLQueryCall(TLocaleDLLQueryFunction function, std::uint32_t mode, TLocaleDLLAddress record,
                                       std::uint32_t recordSize, std::uint32_t& errorCode) {
  return function(&mode, &record, &recordSize, &errorCode);
}
