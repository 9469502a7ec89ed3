#include "protocol/LocaleDataIndexShared.h"

bool TLocaleDataIndexShared::Start() {
  if (Opening == TOpening::NotTried) Opening = Index.Open() ? TOpening::Opened : TOpening::Absent;
  if (Opening != TOpening::Opened) return false;
  // Release: a query that sees the flag sees the opened index too.
  IsServing.store(true, std::memory_order_release);
  return true;
}

void TLocaleDataIndexShared::Stop() {
  // Relaxed: a query that still sees true reads only what never changes, and one that sees false
  // takes the lock.
  IsServing.store(false, std::memory_order_relaxed);
  Index.Release();
}
