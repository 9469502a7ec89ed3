// The shared object's entry on Linux: runs once when the loader maps it into a process.
#include "platform/LibraryEntry.h"

namespace {

__attribute__((constructor)) void LibraryAttach() { LibraryProcessAttach(); }

}  // namespace
