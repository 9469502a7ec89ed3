#!/bin/sh
# The host kit as a host developer gets it: `scripts/dist` writes the zips, their checksums hold,
# and in an empty folder the unpacked kit alone builds and runs what its README-hosts.md shows:
# every code block, as written (the samples with mingw-w64 and Free Pascal for Win32, the CMake
# package with the mingw toolchain, pkg-config, the minimal hosts in C, C++ and Pascal), run under
# Wine against the kit's DLLs; and the C sample with gcc against the Linux twin lc0404.so put
# beside it. Every sample prints the same; every link of README-hosts.md is in the kit.
# Usage: DistKitTest.sh ROOT WINE_RUN LINUX_LIBRARY FPC_COMPILER FPC_WIN32_UNITS EXPECTED ARGUMENT...
#   (the arguments of the samples that print EXPECTED)
set -eu
root=$1 wineRun=$2 linuxLibrary=$3 fpc=$4 fpcUnits=$5 expected=$6
shift 6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# run NAME EXPECTED-FILE COMMAND...: the command prints the expected file, line endings aside.
run() {
  name=$1 wanted=$2
  shift 2
  actual=$("$@" | tr -d '\r') || true
  if [ "$actual" != "$(cat "$wanted")" ]; then
    printf '%s\n' "$actual" | diff -u "$wanted" - >&2 || true
    fail "$name printed something else"
  fi
}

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
kitFolder=$PWD
sha256sum -c --quiet SHA256SUMS || fail "the kit's SHA256SUMS"
[ ! -e lc0501.dll ] || fail "lc0501.dll belongs in the developer zip only"
for file in lclib.h lclib.hpp lclib.pas lclib_load.h lclib_load.c lclib_language.h lclib_language.c lclib_language.pas \
  lclib_language_table.h lclib_language_table.inc \
  lclib_strings.h lclib_strings.pas lclib-config.cmake lclib-config-version.cmake lclib.pc LICENSE NOTICES README-hosts.md; do
  [ -f "$file" ] || fail "$file is not in the kit"
done
# Links of the kit's README that are not web addresses name files of the kit.
for link in $(grep -o '](\([^)]*\))' README-hosts.md | sed 's/^](//; s/)$//' | grep -v '^https\?:' | grep -v '^#'); do
  [ -e "$link" ] || fail "README-hosts.md links to $link, which is not in the kit"
done
grep -q 'build/' README-hosts.md && fail "README-hosts.md names build/ paths of the repository"

# The README's code blocks, in order, as block-N.LANGUAGE.
mkdir "$work/blocks"
python3 - README-hosts.md "$work/blocks" <<'PYTHON'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
for number, (language, body) in enumerate(re.findall(r"^```(\w*)\n(.*?)^```$", text, re.S | re.M), 1):
    open(f"{sys.argv[2]}/block-{number}.{language or 'text'}", "w", encoding="utf-8").write(body)
PYTHON
# What the blocks call: wine, and the Free Pascal for Win32 that the README names.
mkdir "$work/shims"
# wine-run itself calls wine: the shim gives it the PATH without the shims.
printf '#!/bin/sh\nPATH="%s" exec "%s" "$@"\n' "$PATH" "$wineRun" >"$work/shims/wine"
chmod +x "$work/shims/wine"
export PATH="$work/shims:$PATH" PPC386="$fpc" FPC_WIN32_UNITS="$fpcUnits"
printf 'set(CMAKE_SYSTEM_NAME Windows)\nset(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)\nset(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)\n' \
  >"$work/mingw.cmake"
# Wine takes the user's language from the Unix locale: zh_TW and de_DE, made here.
mkdir "$work/locales"
for locale in zh_TW de_DE; do localedef -i $locale -f UTF-8 "$work/locales/$locale.UTF-8" 2>/dev/null; done
export LOCPATH="$work/locales"
blocks=0
for block in "$work"/blocks/block-*; do
  name=$(basename "$block")
  number=${name#block-}
  number=${number%%.*}
  case "$block" in
    *.console | *.text) continue ;; # set-up that installs packages, and output
    *.sh) (sh -eu "$block" >"$work/$name.log" 2>&1) || { cat "$work/$name.log" >&2; fail "README block $number (sh)"; } ;;
    *.cmake)
      mkdir "$work/cmake-$number"
      cp "$block" "$work/cmake-$number/CMakeLists.txt"
      cp host.c host.cpp window.c "$work/cmake-$number/"
      program=$(sed -n 's/^add_executable(\([^ ]*\) .*/\1/p' "$block" | head -n 1)
      if cmake -S "$work/cmake-$number" -B "$work/cmake-$number/build" -DCMAKE_TOOLCHAIN_FILE="$work/mingw.cmake" \
        -Dlclib_DIR="$kitFolder" >"$work/$name.log" 2>&1 && cmake --build "$work/cmake-$number/build" >>"$work/$name.log" 2>&1; then
        if [ "$program" = window ]; then
          # A window: under Xvfb, reading its labels back itself (WindowSampleTest checks what it finds).
          LC_ALL=zh_TW.UTF-8 sh "$root/tests/support/WineInXvfb.sh" "$work/cmake-$number/build/window.exe" \
            --language zh-TW --check "$work/window-report.txt" "$work/window.bmp" >/dev/null 2>&1 ||
            fail "README block $number (CMake): the window's labels differ from the library's"
        else
          run "README block $number (CMake)" "$expected" "$wineRun" "$work/cmake-$number/build/$program.exe" "$@"
        fi
      else
        cat "$work/$name.log" >&2
        fail "README block $number (CMake)"
      fi
      ;;
    *.c | *.cpp | *.pascal)
      case "$block" in
        *.c) cp "$block" "minimal-$number.c"
          build="i686-w64-mingw32-gcc-posix -std=c89 -pedantic -Wall -Wextra -Werror minimal-$number.c lclib_load.c lclib_language.c"
          build="$build -o minimal-$number.exe" ;;
        *.cpp) cp "$block" "minimal-$number.cpp"
          build="i686-w64-mingw32-g++-posix -std=c++17 -fno-exceptions -pedantic -Wall -Wextra -Werror -static"
          build="$build minimal-$number.cpp lclib_load.c lclib_language.c -o minimal-$number.exe" ;;
        *) cp "$block" "minimal-$number.pas"
          build="$fpc -n -Twin32 -Pi386 -Sew -vew -Fu$fpcUnits -FU$work/units-$number -ominimal-$number.exe minimal-$number.pas"
          mkdir "$work/units-$number" ;;
      esac
      # shellcheck disable=SC2086
      if $build >"$work/$name.log" 2>&1; then
        zh=$(LC_ALL=zh_TW.UTF-8 "$wineRun" "./minimal-$number.exe" | tr -d '\r') || fail "README block $number exits with an error"
        de=$(LC_ALL=de_DE.UTF-8 "$wineRun" "./minimal-$number.exe" | tr -d '\r') || fail "README block $number exits with an error"
        [ -n "$zh" ] && [ "$zh" != "$de" ] || fail "README block $number prints \"$zh\" in zh-TW and \"$de\" in German"
      else
        cat "$work/$name.log" >&2
        fail "README block $number ($block)"
      fi
      ;;
    *) fail "README block $number has a language the test does not know: $name" ;;
  esac
  blocks=$((blocks + 1))
done
[ "$blocks" -ge 6 ] || fail "only $blocks of the README's code blocks ran"

# The samples that the blocks built, and the C sample against the Linux twin.
gcc -m32 -std=c99 -Wall -Wextra -Werror -pedantic host.c lclib_load.c lclib_language.c -ldl -o host-c ||
  fail "host.c with gcc"
cp "$linuxLibrary" lc0404.so
run host-c.exe "$expected" "$wineRun" ./host-c.exe "$@"
run host-cpp.exe "$expected" "$wineRun" ./host-cpp.exe "$@"
run host-pas.exe "$expected" "$wineRun" ./host-pas.exe "$@"
run host-c "$expected" "$PWD/host-c" "$@"
# Without requests, each sample shows two strings of the catalogue in the system's language.
a=$(LC_ALL=zh_TW.UTF-8 "$wineRun" ./host-c.exe | tr -d '\r')
b=$(LC_ALL=zh_TW.UTF-8 "$wineRun" ./host-cpp.exe | tr -d '\r')
c=$(LC_ALL=zh_TW.UTF-8 "$wineRun" ./host-pas.exe | tr -d '\r')
d=$(LC_ALL=zh_TW.UTF-8 "$PWD/host-c")
[ "$a" = "$b" ] && [ "$a" = "$c" ] && [ "$a" = "$d" ] || fail "the samples print different catalogue strings"
printf '%s\n' "$a" | grep -q 'LclibString_About_OkButton: 確定' || fail "the catalogue's 331 is not shown"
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
