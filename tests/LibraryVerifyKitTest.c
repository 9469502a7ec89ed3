/* The host kit's library check in C, as a host calls it: prints the result, each resource's name
 * and state, and the text; exits 0 when the library matches its digest. LibraryVerifyKitTest.pas
 * prints the same. Usage: LibraryVerifyKitTest LIBRARY */
#include <stdio.h>

#include "lclib_verify.h"

int main(int argc, char** argv) {
  TLclibVerifyReport report;
  int index;
  if (argc != 2) {
    fprintf(stderr, "usage: LibraryVerifyKitTest LIBRARY\n");
    return 2;
  }
  printf("%d\n", LclibLibraryVerify(argv[1], &report));
  for (index = 0; index < report.ResourceCount; ++index)
    printf("%s %d\n", report.Resources[index].Name, report.Resources[index].State);
  printf("%s\n", report.Text);
  return report.Result == LclibVerifyMatches ? 0 : 1;
}
