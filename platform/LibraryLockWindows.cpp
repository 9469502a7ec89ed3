// The library-wide lock on Windows: a slim reader/writer lock, taken exclusively.
#include "platform/LibraryLock.h"

#include <windows.h>

namespace {

// Statically initialised: DllMain runs under the loader lock and must not set anything up.
SRWLOCK LibraryLock = SRWLOCK_INIT;

}  // namespace

void LibraryLockAcquire() { AcquireSRWLockExclusive(&LibraryLock); }

void LibraryLockRelease() { ReleaseSRWLockExclusive(&LibraryLock); }
