#!/bin/sh
# LclibLibrariesPresent over a folder of its own: the picker's test program copied there beside
# files named like libraries and files that only look like them. It lists the codes of lc<code>.so
# in any letter case, in ascending order, the lowest ones when the list is short, and nothing else.
# Usage: LibrariesPresentTest.sh LANGUAGE_PICK_TEST
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$1" "$work/LanguagePickTest"
# Not in order, so that an order of the folder's own shows.
for name in lc0C04.so lc0404.so LC0804.SO lc0409.so xc0405.so lx0406.so lc0407.so.1 lc0408.s lc04.so \
  lcg410.so lc0411.dll lc0412 lc0413so lc0414.sx lc041A.so; do
  : >"$work/$name"
done
failures=0
# present CAPACITY EXPECTED REASON
present() {
  actual=$("$work/LanguagePickTest" --present "$1")
  if [ "$actual" != "$2" ]; then
    echo "FAIL ($3): capacity $1 listed \"$actual\", expected \"$2\""
    failures=$((failures + 1))
  fi
}
present 16 "0404 0409 041A 0804 0C04" "every library, in order"
present 2 "0404 0409" "the lowest two"
present 0 "" "no room"
# The lowest of each folder less one library: whatever order the folder lists them in, the last one
# listed is not always the lowest.
for left in lc0404.so lc0409.so LC0804.SO; do
  mv "$work/$left" "$work/$left.away"
  lowest=$("$work/LanguagePickTest" --present 16 | cut -d' ' -f1)
  present 1 "$lowest" "the lowest without $left"
  mv "$work/$left.away" "$work/$left"
done
if [ "$failures" -ne 0 ]; then
  echo "0 passed, $failures failed"
  exit 1
fi
echo "6 passed, 0 failed"
