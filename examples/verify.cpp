// verify.cpp: the library check of verify.c through the C++ wrapper; build it with lclib_verify.c.
// An installer runs it once the libraries are in place, a host at its first start after an update;
// not on every start. Usage: verify-cpp LIBRARY... (full paths); exits 0 when every library matches.
#include <cstdio>

#include "lclib_verify.hpp"

int main(int argc, char** argv) {
  int failed = 0;
  for (int index = 1; index < argc; ++index) {
    const lclib::VerifyReport report = lclib::LibraryVerify(argv[index]);
    if (report.Matches()) {
      std::printf("%s: matches its digest\n", argv[index]);
    } else {
      std::printf("%s: %s\n", argv[index], report.Text.c_str());
      failed = 1;
    }
  }
  return failed;
}
