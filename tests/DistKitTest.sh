#!/bin/sh
# The host kit as a host developer gets it: `scripts/dist` writes the zips, their checksums hold,
# and in an empty folder the unpacked kit alone builds its samples, with mingw-w64 (C, C++) and Free
# Pascal (Win32), run under Wine against its lc0404.dll, and with gcc (C) against the Linux twin
# lc0404.so put beside it. Every sample prints the same; every link of README-hosts.md is in the kit.
# Usage: DistKitTest.sh ROOT WINE_RUN LINUX_LIBRARY FPC_COMPILER FPC_WIN32_UNITS EXPECTED REQUEST...
set -eu
root=$1 wineRun=$2 linuxLibrary=$3 fpc=$4 fpcUnits=$5 expected=$6
shift 6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

python3 "$root/scripts/dist" --output "$work/dist" >/dev/null
(cd "$work/dist" && sha256sum -c --quiet SHA256SUMS) || fail "dist/SHA256SUMS"
mkdir "$work/empty"
cd "$work/empty"
unzip -q "$work/dist"/lclib-*[0-9].zip
unzip -q "$work/dist"/lclib-*-developer.zip
kit=$(ls -d lclib-*[0-9])
developer=$(ls -d lclib-*-developer)
(cd "$developer" && sha256sum -c --quiet SHA256SUMS && test -f lc0501.dll) || fail "the developer zip"
cd "$kit"
sha256sum -c --quiet SHA256SUMS || fail "the kit's SHA256SUMS"
[ ! -e lc0501.dll ] || fail "lc0501.dll belongs in the developer zip only"
for file in lclib.h lclib.hpp lclib.pas lclib_strings.h lclib_strings.pas LICENSE NOTICES README-hosts.md; do
  [ -f "$file" ] || fail "$file is not in the kit"
done
# Links of the kit's README that are not web addresses name files of the kit.
for link in $(grep -o '](\([^)]*\))' README-hosts.md | sed 's/^](//; s/)$//' | grep -v '^https\?:' | grep -v '^#'); do
  [ -e "$link" ] || fail "README-hosts.md links to $link, which is not in the kit"
done
grep -q 'build/' README-hosts.md && fail "README-hosts.md names build/ paths of the repository"

i686-w64-mingw32-gcc-posix -std=c99 -Wall -Wextra -Werror -pedantic host.c lclib_load.c -o host.exe || fail "host.c with mingw"
i686-w64-mingw32-g++-posix -std=c++17 -Wall -Wextra -Werror -pedantic -static host.cpp -o host-cpp.exe ||
  fail "host.cpp with mingw"
"$fpc" -n -Twin32 -Pi386 -Sew -vew -Fu"$fpcUnits" -FU. host.pas -ohost-pas.exe >/dev/null || fail "host.pas with Free Pascal"
gcc -m32 -std=c99 -Wall -Wextra -Werror -pedantic host.c lclib_load.c -ldl -o host || fail "host.c with gcc"
cp "$linuxLibrary" lc0404.so
run() {
  name=$1
  shift
  actual=$("$@" | tr -d '\r')
  if [ "$actual" != "$(cat "$expected")" ]; then
    printf '%s\n' "$actual" | diff -u "$expected" - >&2 || true
    fail "$name printed something else"
  fi
}
run host.exe "$wineRun" ./host.exe lc0404.dll "$@"
run host-cpp.exe "$wineRun" ./host-cpp.exe lc0404.dll "$@"
run host-pas.exe "$wineRun" ./host-pas.exe lc0404.dll "$@"
run host "$PWD/host" "$PWD/lc0404.so" "$@"
# Without requests, each sample asks for two strings of the catalogue.
a=$("$wineRun" ./host.exe lc0404.dll | tr -d '\r')
b=$("$wineRun" ./host-cpp.exe lc0404.dll | tr -d '\r')
c=$("$wineRun" ./host-pas.exe lc0404.dll | tr -d '\r')
d=$("$PWD/host" "$PWD/lc0404.so")
[ "$a" = "$b" ] && [ "$a" = "$c" ] && [ "$a" = "$d" ] || fail "the samples print different catalogue strings"
printf '%s\n' "$a" | grep -q '331: 確定' || fail "the catalogue's 331 is not asked for"
# The library check's samples, built as README-hosts.md builds them, over every DLL of the kit.
i686-w64-mingw32-gcc-posix -std=c99 -Wall -Wextra -Werror -pedantic verify.c lclib_verify.c -lbcrypt -o verify.exe ||
  fail "verify.c with mingw"
i686-w64-mingw32-g++-posix -std=c++17 -Wall -Wextra -Werror -pedantic -static verify.cpp lclib_verify.c -lbcrypt \
  -o verify-cpp.exe || fail "verify.cpp with mingw"
"$fpc" -n -Twin32 -Pi386 -Sew -vew -Fu"$fpcUnits" -FU. verify.pas -overify-pas.exe >/dev/null || fail "verify.pas with Free Pascal"
for sample in verify.exe verify-cpp.exe verify-pas.exe; do
  "$wineRun" "./$sample" "$PWD"/lc*.dll >/dev/null || fail "$sample refuses a DLL of the kit"
done
[ "$failures" -eq 0 ] && echo "1 passed, 0 failed" || { echo "0 passed, $failures failed"; exit 1; }
