// The host kit's library check through the C++ wrapper: prints what LibraryVerifyKitTest.c prints.
// Usage: LibraryVerifyKitTest-cpp LIBRARY
#include <cstdio>

#include "lclib_verify.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: LibraryVerifyKitTest-cpp LIBRARY\n");
    return 2;
  }
  const lclib::VerifyReport report = lclib::LibraryVerify(argv[1]);
  std::printf("%d\n", report.Result);
  for (const TLclibVerifyResource& resource : report.Resources) std::printf("%s %d\n", resource.Name, resource.State);
  std::printf("%s\n", report.Text.c_str());
  return report.Matches() ? 0 : 1;
}
