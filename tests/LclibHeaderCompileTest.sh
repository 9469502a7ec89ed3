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
# The kit's other headers: the C loader and the language picking as C89 and C++, the C++ wrapper as
# C++17 and C++20.
check_file() {
  header=$1
  shift
  if printf '#include "%s"\nint main(void) { return 0; }\n' "$header" |
    "$@" -Wall -Wextra -Werror -fsyntax-only -I"$include" - 2>/tmp/lclib-header-$$.err; then
    passed=$((passed + 1))
  else
    echo "FAIL: $header: $*" >&2
    cat /tmp/lclib-header-$$.err >&2
    failed=$((failed + 1))
  fi
}
for compiler in "gcc -m32" "clang -m32" "i686-w64-mingw32-gcc-posix"; do
  # shellcheck disable=SC2086
  check_file lclib_load.h $compiler -x c -std=c89 -pedantic
  # shellcheck disable=SC2086
  check_file lclib_load.h $compiler -x c++ -std=c++98 -pedantic
  # shellcheck disable=SC2086
  check_file lclib_verify.h $compiler -x c -std=c89 -pedantic
  # shellcheck disable=SC2086
  check_file lclib_verify.hpp $compiler -x c++ -std=c++17 -pedantic
  check_file lclib_language.h $compiler -x c -std=c89 -pedantic
  for dialect in "-std=c++17" "-std=c++20"; do
    # shellcheck disable=SC2086
    check_file lclib.hpp $compiler -x c++ $dialect -pedantic -Wsign-conversion -Wconversion -Wold-style-cast -Wshadow
  done
done
# C++20's UTF-8 texts, u8"...", where a path or a text point is UTF-8.
if printf '#include "lclib.hpp"\n#include "lclib_verify.hpp"\nint main() { lclib::Library l = lclib::Library::Open(u8"lc0404.dll");\n  return l.TextByTextPoint(u8"About - OK button") || !lclib::LibraryVerify(u8"lc0404.dll").Matches(); }\n' |
  i686-w64-mingw32-g++-posix -x c++ -std=c++20 -pedantic -Wall -Wextra -Werror -fsyntax-only -I"$include" - 2>/tmp/lclib-header-$$.err; then
  passed=$((passed + 1))
else
  echo "FAIL: C++20 u8 texts" >&2
  cat /tmp/lclib-header-$$.err >&2
  failed=$((failed + 1))
fi
# The warnings that only GCC has, on the C++ wrapper, as a host with every warning on builds it.
for compiler in "g++ -m32" "i686-w64-mingw32-g++-posix"; do
  # shellcheck disable=SC2086
  check_file lclib.hpp $compiler -x c++ -std=c++17 -pedantic -Wsign-conversion -Wuseless-cast -Wold-style-cast \
    -fno-exceptions
done
# A 64-bit host is refused at compile time, with a message that says what to do.
for compiler in "gcc -m64" "clang --target=x86_64-pc-windows-msvc" "clang --target=aarch64-linux-gnu"; do
  # shellcheck disable=SC2086
  if printf '#include "lclib.h"\n' | $compiler -x c -fsyntax-only -I"$include" - 2>/tmp/lclib-header-$$.err; then
    echo "FAIL: $compiler compiles lclib.h for a 64-bit target" >&2
    failed=$((failed + 1))
  elif grep -q 'the locale libraries are 32-bit' /tmp/lclib-header-$$.err; then
    passed=$((passed + 1))
  else
    echo "FAIL: $compiler refuses lclib.h without the 32-bit message:" >&2
    cat /tmp/lclib-header-$$.err >&2
    failed=$((failed + 1))
  fi
done
rm -f /tmp/lclib-header-$$.err
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
