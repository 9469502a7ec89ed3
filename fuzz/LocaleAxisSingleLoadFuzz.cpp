// Fuzzes the string data loader: any bytes loaded into a store, then lookups that walk it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "stream/MemoryStream.h"
#include "string_store/LocaleAxisSingleClass.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TLocaleAxisSingle store;
  TMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
  const bool loaded = store.LoadFromStream(stream);
  // The load's own report must agree with the store's state.
  if (loaded != store.LoadedFromStream() || !store.LoadedFromResourceName().empty()) std::abort();

  // Identifiers near the start of the data, a text point that the shipped data has, and keys of
  // every letter case move the cursor forward and backward over whatever was loaded.
  TLocaleStringData found;
  for (std::uint32_t id : {1u, 2u, 331u, 0xFFFFFFFFu}) (void)store.LocaleDataGetTry(id, found);
  for (const std::u16string& textPoint :
       {std::u16string(u"zzzz"), std::u16string(u"About - OK button"), std::u16string(u"A"), std::u16string()}) {
    if (store.LocaleDataGetTry(textPoint, found) && textPoint.empty()) std::abort();
  }
  // Whatever an entry found by identifier carries, looking its key up again must find an entry
  // with that key.
  if (store.LocaleDataGetTry(1u, found) && !found.TextPoint.empty()) {
    TLocaleStringData again;
    if (!store.LocaleDataGetTry(found.TextPoint, again) || again.TextPoint != found.TextPoint) std::abort();
  }
  return 0;
}
