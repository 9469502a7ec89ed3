#!/bin/sh
# The C header for hosts compiles cleanly, warnings as errors, as C89, C99, C11 and C++ with GCC and
# Clang, with the Windows cross compiler, and with Clang in the dialect of Microsoft's compiler.
# Usage: LclibHeaderCompileTest.sh INCLUDE_DIR
set -eu
include=$1
failed=0 passed=0
check() {
  if printf '#include "lclib.h"\nint main(void) { return LocaleDataRecordSizeMin == 32 ? 0 : 1; }\n' |
    "$@" -Wall -Wextra -Werror -fsyntax-only -I"$include" - 2>/tmp/lclib-header-$$.err; then
    passed=$((passed + 1))
  else
    echo "FAIL: $*" >&2
    cat /tmp/lclib-header-$$.err >&2
    failed=$((failed + 1))
  fi
}
for compiler in "gcc -m32" "clang -m32" "i686-w64-mingw32-gcc-posix" "clang --target=i686-pc-windows-msvc"; do
  for dialect in "-x c -std=c89 -pedantic" "-x c -std=c99 -pedantic" "-x c -std=c11 -pedantic" \
    "-x c++ -std=c++98 -pedantic" "-x c++ -std=c++20 -pedantic"; do
    # shellcheck disable=SC2086
    check $compiler $dialect
  done
done
rm -f /tmp/lclib-header-$$.err
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
