#include "protocol/LocaleDataIndexShared.h"

bool TLocaleDataIndexShared::Start() {
  if (Opening == TOpening::NotTried) Opening = Index.Open() ? TOpening::Opened : TOpening::Absent;
  if (Opening != TOpening::Opened) return false;
  // Release: a query that sees the flag sees the opened index too.
  IsServing.store(true, std::memory_order_release);
  return true;
}

void TLocaleDataIndexShared::Stop() {
  IsServing.store(false, std::memory_order_release);
  Index.Release();
}
