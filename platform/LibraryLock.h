// The library-wide lock: every export runs under it, so that calls a host makes from several
// threads at once behave as some serial order of them. It needs no initialisation call.
#pragma once

void LibraryLockAcquire();
void LibraryLockRelease();

// Holds the lock for one export's body.
class TLibraryLockHold {
 public:
  TLibraryLockHold() { LibraryLockAcquire(); }
  ~TLibraryLockHold() { LibraryLockRelease(); }
  TLibraryLockHold(const TLibraryLockHold&) = delete;
  TLibraryLockHold& operator=(const TLibraryLockHold&) = delete;
};
