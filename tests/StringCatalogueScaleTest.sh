#!/bin/sh
# The string catalogue of a generated reference of COUNT strings, with the texts of
# fixtures/StringCatalogueTricky.tsv among them: lctool writes it in C and Pascal, a C compiler and
# Free Pascal compile it with a program that prints it back, which must give the reference's lines
# in their order, and the sample hosts compile against it. Prints the time and size of each step.
# Usage: StringCatalogueScaleTest.sh LCTOOL SOURCE_DIR COUNT CC_COMMAND FPC_COMMAND...
#   (CC_COMMAND one word or quoted, such as "gcc -m32"; FPC_COMMAND with its unit options)
set -eu
lctool=$1 source=$2 count=$3 cc=$4
shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Free Pascal leaves its link scripts in the current folder when a link fails: keep them in $work.
lctool=$(cd "$(dirname "$lctool")" && pwd)/$(basename "$lctool")
source=$(cd "$source" && pwd)
cd "$work"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# Seconds of one command, to 0.01 s; its output goes to $work/log.
timed() {
  start=$(date +%s.%N)
  "$@" >"$work/log" 2>&1 || { cat "$work/log" >&2; return 1; }
  echo "$(date +%s.%N) $start" | awk '{ printf "%.2f", $1 - $2 }'
}
size() { wc -c <"$1" | tr -d ' '; }

mkdir "$work/reference" "$work/c" "$work/pascal"
{
  cat "$source/tests/fixtures/StringCatalogueTricky.tsv"
  awk -v count="$count" 'BEGIN {
    for (id = 1000; id < 1000 + count - 11; ++id)
      printf "%d\tGenerated window %d - Area %d - String %d\tText %d, %%1 of the generated window\n", id, id / 500, id / 50, id, id
  }'
} >"$work/reference/strings.tsv"
grep -v '^#' "$work/reference/strings.tsv" >"$work/expected"
strings=$(wc -l <"$work/expected" | tr -d ' ')

seconds=$(timed "$lctool" catalogue --reference "$work/reference" --lang c -o "$work/c/lclib_strings.h") || fail "lctool catalogue --lang c"
echo "lctool catalogue --lang c: ${seconds} s"
seconds=$(timed "$lctool" catalogue --reference "$work/reference" --lang pascal -o "$work/pascal/lclib_strings.pas") ||
  fail "lctool catalogue --lang pascal"
echo "lctool catalogue --lang pascal: ${seconds} s"

# shellcheck disable=SC2086
if seconds=$(timed $cc -std=c89 -pedantic -Wall -Wextra -Werror -I"$source/include" -I"$work/c" \
  "$source/tests/StringCatalogueScaleTest.c" -o "$work/c/print"); then
  "$work/c/print" >"$work/c/printed" || fail "the C catalogue's name and table differ"
  cmp -s "$work/expected" "$work/c/printed" || { diff "$work/expected" "$work/c/printed" | head >&2; fail "the C catalogue prints otherwise"; }
  echo "C: ${seconds} s to compile and link, header $(size "$work/c/lclib_strings.h") bytes, program $(size "$work/c/print") bytes"
else
  fail "the C catalogue does not compile"
fi
if seconds=$(timed "$@" -FU"$work/pascal" -Fu"$source/include" -Fu"$work/pascal" \
  -o"$work/pascal/print" "$source/tests/StringCatalogueScaleTest.pas"); then
  "$work/pascal/print" | tr -d '\r' >"$work/pascal/printed" || fail "the Pascal catalogue's name and table differ"
  cmp -s "$work/expected" "$work/pascal/printed" ||
    { diff "$work/expected" "$work/pascal/printed" | head >&2; fail "the Pascal catalogue prints otherwise"; }
  echo "Pascal: ${seconds} s to compile and link, unit $(size "$work/pascal/lclib_strings.pas") bytes," \
    "compiled $(size "$work/pascal/lclib_strings.ppu") + $(size "$work/pascal/lclib_strings.o") bytes, program $(size "$work/pascal/print") bytes"
else
  fail "the Pascal catalogue does not compile"
fi

# The sample hosts compile against it as they are.
# shellcheck disable=SC2086
seconds=$(timed $cc -std=c99 -pedantic -Wall -Wextra -Werror -I"$source/include" -I"$work/c" -c "$source/examples/host.c" \
  -o "$work/c/host.o") || fail "host.c with the catalogue"
echo "host.c: ${seconds} s"
cxx=$(echo "$cc" | sed 's/gcc/g++/; s/clang$/clang++/; s/clang /clang++ /')
# shellcheck disable=SC2086
seconds=$(timed $cxx -std=c++17 -pedantic -Wall -Wextra -Werror -I"$source/include" -I"$work/c" -c "$source/examples/host.cpp" \
  -o "$work/c/host-cpp.o") || fail "host.cpp with the catalogue"
echo "host.cpp: ${seconds} s"
seconds=$(timed "$@" -FU"$work/pascal" -Fu"$source/include" -Fu"$work/pascal" -Cn "$source/examples/host.pas") ||
  fail "host.pas with the catalogue"
echo "host.pas: ${seconds} s"
echo "$strings strings"
[ "$failures" -eq 0 ] && echo "1 passed, 0 failed" || { echo "0 passed, $failures failed"; exit 1; }
