// The library-wide lock on Linux: a statically initialised pthread mutex.
#include "platform/LibraryLock.h"

#include <pthread.h>

namespace {

pthread_mutex_t LibraryLock = PTHREAD_MUTEX_INITIALIZER;

}  // namespace

void LibraryLockAcquire() { pthread_mutex_lock(&LibraryLock); }

void LibraryLockRelease() { pthread_mutex_unlock(&LibraryLock); }
