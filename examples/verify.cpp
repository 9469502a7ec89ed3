// verify.cpp: the library check of verify.c through the C++ wrapper; build it with lclib_verify.c.
// An installer runs it once the libraries are in place, a host at its first start after an update;
// not on every start. Usage: verify-cpp LIBRARY... (full paths); exits 0 when every library matches.
// The paths are taken as UTF-16 from the command line and handed on in UTF-8, as in verify.c.
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <cstdio>
#include <string>

#include "lclib_verify.hpp"

int main() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) return 2;
  int failed = 0;
  for (int index = 1; index < count; ++index) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, arguments[index], -1, nullptr, 0, nullptr, nullptr);
    std::string path(bytes > 0 ? static_cast<std::size_t>(bytes) : 1, '\0');
    if (bytes <= 0 ||
        WideCharToMultiByte(CP_UTF8, 0, arguments[index], -1, path.data(), bytes, nullptr, nullptr) == 0) {
      std::fprintf(stderr, "verify-cpp: argument %d cannot be read\n", index);
      failed = 1;
      continue;
    }
    path.resize(static_cast<std::size_t>(bytes) - 1);
    const lclib::VerifyReport report = lclib::LibraryVerify(path);
    if (report.Matches()) {
      std::printf("%s: matches its digest\n", path.c_str());
    } else {
      std::printf("%s: %s\n", path.c_str(), report.Text.c_str());
      failed = 1;
    }
  }
  LocalFree(arguments);
  return failed;
}
