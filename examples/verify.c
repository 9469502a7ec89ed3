/* verify.c: what an installer does once it has put the libraries in place, or a host at its first
 * start after an install or update: check each library file against the digest of its data, and
 * use none that fails (install it again, or leave that language out). Not on every start: a check
 * hashes every resource, a load reads none. Usage: verify LIBRARY... (full paths); exits 0 when
 * every library matches. The paths are taken as UTF-16 from the command line, since the ANSI argv
 * cannot spell a folder outside the ANSI code page, and handed on in UTF-8. */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>
/* After windows.h, whose types it uses. */
#include <shellapi.h>

#include "lclib_verify.h"

int main(void) {
  int count = 0, index, failed = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == NULL) return 2;
  for (index = 1; index < count; ++index) {
    TLclibVerifyReport report;
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, arguments[index], -1, NULL, 0, NULL, NULL);
    char* path = bytes > 0 ? (char*)malloc((size_t)bytes) : NULL;
    if (path == NULL || WideCharToMultiByte(CP_UTF8, 0, arguments[index], -1, path, bytes, NULL, NULL) == 0) {
      fprintf(stderr, "verify: argument %d cannot be read\n", index);
      free(path);
      failed = 1;
      continue;
    }
    if (LclibLibraryVerify(path, &report) == LclibVerifyMatches) {
      printf("%s: matches its digest\n", path);
    } else {
      printf("%s: %s\n", path, report.Text);
      failed = 1;
    }
    free(path);
  }
  LocalFree(arguments);
  return failed;
}
