// The hook that a dynamic library's entry code calls when the library is attached to a process.
#pragma once

// Defined by the library that links the entry code. It runs under the loader lock: it must read
// no resource and create no object.
void LibraryProcessAttach();
