// lclib_verify.hpp: the library check of lclib_verify.h for C++17 and later; compile lclib_verify.c
// with the host and link bcrypt. When to call it, and what the digest covers: lclib_verify.h.
//
//   const lclib::VerifyReport report = lclib::LibraryVerify(u8"C:\\Program Files\\Host\\lc0404.dll");
//   if (!report.Matches()) ... report.Text says what differs ...
#ifndef LCLIB_VERIFY_HPP
#define LCLIB_VERIFY_HPP

#include <string>
#include <vector>

#include "lclib_verify.h"

namespace lclib {

struct VerifyReport {
  int Result = LclibVerifyNotRead;              // LclibVerify...
  std::vector<TLclibVerifyResource> Resources;  // the digest's entries, then the resources it does not list
  std::string Text;                             // in English: what differs, or why nothing was compared

  bool Matches() const { return Result == LclibVerifyMatches; }
};

// Checks the library file at `fileName` (UTF-8, a full path).
inline VerifyReport LibraryVerify(const std::string& fileName) {
  TLclibVerifyReport found;
  VerifyReport report;
  report.Result = LclibLibraryVerify(fileName.c_str(), &found);
  report.Resources.assign(found.Resources, found.Resources + found.ResourceCount);
  report.Text = found.Text;
  return report;
}

}  // namespace lclib

#endif  // LCLIB_VERIFY_HPP
