/*
 * Reads strings by key from an ICU resource bundle held as a raw handle, which the getters need a
 * successful Open to have set.
 */
#include <unicode/ures.h>

#include "bench/BenchPeers.h"

TBenchIcuBundle::~TBenchIcuBundle() { Close(); }

bool TBenchIcuBundle::Open(const std::string& folder, const std::string& name, std::string& error) {
  // Frees the bundle of an earlier Open, which overwriting the handle would leak.
  Close();
  UErrorCode status = U_ZERO_ERROR;
  // ICU takes the folder as a prefix of the file's path.
  Bundle = ures_openDirect((folder + "/").c_str(), name.c_str(), &status);
  if (U_FAILURE(status)) {
    error = u_errorName(status);
    Close();
    return false;
  }
  return true;
}

void TBenchIcuBundle::Close() {
  if (Bundle != nullptr) ures_close(Bundle);
  // Null makes a repeated Close harmless, such as the destructor's after a failed Open.
  Bundle = nullptr;
}

bool TBenchIcuBundle::StringGet(const char* key) const {
  UErrorCode status = U_ZERO_ERROR;
  std::int32_t length = 0;
  const UChar* text = ures_getStringByKey(Bundle, key, &length, &status);
  return U_SUCCESS(status) && text != nullptr;
}

std::u16string TBenchIcuBundle::StringText(const char* key) const {
  UErrorCode status = U_ZERO_ERROR;
  std::int32_t length = 0;
  const UChar* text = ures_getStringByKey(Bundle, key, &length, &status);
  // A missing key and an empty text both give an empty string.
  if (U_FAILURE(status) || text == nullptr) return std::u16string();
  return std::u16string(text, static_cast<std::size_t>(length));
}
