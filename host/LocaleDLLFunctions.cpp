/*
 * Resolves each export by name into a host's function table, carrying on past a missing one so
 * that a single call reports every gap.
 */
#include "host/LocaleDLLFunctions.h"

namespace {

// TFunction is deduced from the field passed in, so that field's declared type alone decides the
// cast.
template <typename TFunction>
void ExportFind(TLibraryHandle library, const char* name, TFunction& function, std::string& missing) {
  function = reinterpret_cast<TFunction>(LibrarySymbolFind(library, name));
  // The separator precedes every name but the first: two misses give "LocaleInfoGet,
  // LocaleDataGet".
  if (function == nullptr) missing += (missing.empty() ? "" : ", ") + std::string(name);
}

}  // namespace

std::string LocaleDLLFunctionsFind(TLibraryHandle library, TLocaleDLLFunctions& functions) {
  std::string missing;
  ExportFind(library, "LocaleDLLProtocolVersionGet", functions.ProtocolVersionGet, missing);
  ExportFind(library, "LocaleDLLInitialize", functions.Initialize, missing);
  ExportFind(library, "LocaleDLLUnInitialize", functions.UnInitialize, missing);
  ExportFind(library, "LocaleDLLInfoGet", functions.DLLInfoGet, missing);
  ExportFind(library, "LocaleInfoGet", functions.InfoGet, missing);
  ExportFind(library, "LocaleDataGet", functions.DataGet, missing);
  return missing;
}
