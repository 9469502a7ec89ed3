// One LoadLibraryW in a fresh process, in microseconds on standard output: the loader's cost of a
// DLL with all that it imports, where the process has loaded nothing but the program's own
// imports (KERNEL32 and the C run-time library, no USER32).
//   LoaderCostProbe DLL
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/LibraryLoad.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: LoaderCostProbe DLL\n", stderr);
    return 2;
  }
  const std::string path = argv[1];
  const auto start = std::chrono::steady_clock::now();
  TLibraryHandle module = LibraryLoad(path);
  const auto end = std::chrono::steady_clock::now();
  if (module == nullptr) {
    std::fprintf(stderr, "LoaderCostProbe: %s: %s\n", path.c_str(), LibraryLoadErrorText().c_str());
    return 1;
  }
  std::printf("%.3f\n", std::chrono::duration<double, std::micro>(end - start).count());
  return 0;
}
