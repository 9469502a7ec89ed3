// lclib_verify.hpp: the library check of lclib_verify.h for C++17 and later; compile lclib_verify.c
// with the host. When to call it, what the digest covers and what each result means: lclib_verify.h.
//
//   const lclib::VerifyReport report = lclib::LibraryVerify(u8"C:\\Program Files\\Host\\lc0404.dll");
//   if (!report.Matches()) ... report.Text says what differs ...
//
// report.Result is one of lclib_verify.h's LclibVerify... codes: LclibVerifyFileDamaged for a file cut
// short or whose headers or resource directory point past its end, never a fault.
#ifndef LCLIB_VERIFY_HPP
#define LCLIB_VERIFY_HPP

#include <string>
#include <string_view>
#include <vector>

#include "lclib_verify.h"

namespace lclib {

struct VerifyReport {
  int Result = LclibVerifyNotRead;              // LclibVerify...
  std::vector<TLclibVerifyResource> Resources;  // the digest's entries, then the resources it does not list
  std::string Text;                             // in English: what differs, or why nothing was compared

  bool Matches() const { return Result == LclibVerifyMatches; }
};

inline VerifyReport VerifyReportOf(const TLclibVerifyReport& found) {
  VerifyReport report;
  report.Result = found.Result;
  report.Resources.assign(found.Resources, found.Resources + found.ResourceCount);
  report.Text = found.Text;
  return report;
}

// Checks the library whose whole file is the `size` bytes at `bytes`; on any platform.
inline VerifyReport LibraryBytesVerify(const unsigned char* bytes, unsigned long size) {
  TLclibVerifyReport found;
  LclibLibraryBytesVerify(bytes, size, &found);
  return VerifyReportOf(found);
}

#ifdef _WIN32
// Checks the library file at `fileName` (UTF-8, a full path).
inline VerifyReport LibraryVerify(const std::string& fileName) {
  TLclibVerifyReport found;
  LclibLibraryVerify(fileName.c_str(), &found);
  return VerifyReportOf(found);
}
#ifdef __cpp_lib_char8_t
// The same for the UTF-8 texts of C++20 (u8"C:\\...").
inline VerifyReport LibraryVerify(std::u8string_view fileName) {
  return LibraryVerify(std::string(reinterpret_cast<const char*>(fileName.data()), fileName.size()));
}
#endif
#endif

}  // namespace lclib

#endif  // LCLIB_VERIFY_HPP
