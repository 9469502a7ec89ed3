/* verify.c: what an installer does once it has put the libraries in place, or a host at its first
 * start after an install or update: check each library file against the digest of its data, and
 * use none that fails (install it again, or leave that language out). Not on every start: a check
 * hashes every resource, a load reads none. Usage: verify LIBRARY... (full paths); exits 0 when
 * every library matches. */
#include <stdio.h>

#include "lclib_verify.h"

int main(int argc, char** argv) {
  int index;
  int failed = 0;
  for (index = 1; index < argc; ++index) {
    TLclibVerifyReport report;
    if (LclibLibraryVerify(argv[index], &report) == LclibVerifyMatches) {
      printf("%s: matches its digest\n", argv[index]);
    } else {
      printf("%s: %s\n", argv[index], report.Text);
      failed = 1;
    }
  }
  return failed;
}
