#!/bin/sh
# The kit's library check over cut and damaged copies of a library, in every language at once: each
# program checks its table of cases, then answers for 5,000 copies with bytes changed at random (the
# same copies in every language), and all of them must give the same answer, code, text and
# resources, for every copy.
# Usage: LibraryVerifyKitTest.sh WINE_RUN LIBRARY KIT_PROGRAM...
set -eu
wineRun=$1 library=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
index=0
for kit in "$@"; do
  index=$((index + 1))
  "$wineRun" "$kit" --damaged "$library" >"$work/$index.crlf" 2>"$work/$index.err" &
  echo $! >"$work/$index.pid"
done
index=0
for kit in "$@"; do
  index=$((index + 1))
  wait "$(cat "$work/$index.pid")" && status=0 || status=$?
  tr -d '\r' <"$work/$index.crlf" >"$work/$index"
  if [ "$status" != 0 ]; then
    tr -d '\r' <"$work/$index.err" >&2
    echo "FAIL: $(basename "$kit") --damaged $library: status $status" >&2
    failures=$((failures + 1))
  fi
  [ -s "$work/$index" ] || { echo "FAIL: $(basename "$kit") printed no answer" >&2; failures=$((failures + 1)); }
  if [ "$index" -gt 1 ] && ! cmp -s "$work/1" "$work/$index"; then
    diff "$work/1" "$work/$index" | head -20 >&2 || true
    echo "FAIL: $(basename "$kit") answers otherwise than $(basename "$1")" >&2
    failures=$((failures + 1))
  fi
done
[ $failures -eq 0 ] || exit 1
echo "LibraryVerifyKitTest: $(grep -c '^[^ ]' "$work/1") damaged copies of $(basename "$library"), the same answer from $# programs"
