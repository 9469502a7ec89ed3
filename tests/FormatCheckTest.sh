#!/bin/sh
# format-check passes a tree that follows .clang-format and fails a planted drift, naming the file.
# Usage: FormatCheckTest.sh ROOT
set -eu
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/tests"
cp "$root/.clang-format" "$work/"
cp "$root/scripts/format-check" "$work/scripts/"
printf 'int Sum(int a, int b) { return a + b; }\n' >"$work/tests/Kept.cpp"
printf 'int Drift( int a ) {return a;}\n' >"$work/tests/Drift.cpp"
git -C "$work" init -q
git -C "$work" add .
status=0
output=$("$work/scripts/format-check" 2>&1) || status=$?
[ $status -eq 1 ] && printf '%s\n' "$output" | grep -qx '  tests/Drift.cpp' && ! printf '%s\n' "$output" | grep -q Kept.cpp ||
  { echo "FAIL: expected exit 1 naming tests/Drift.cpp alone, got exit $status:" >&2; printf '%s\n' "$output" >&2; exit 1; }
git -C "$work" rm -q --cached tests/Drift.cpp
"$work/scripts/format-check" || { echo "FAIL: a formatted tree was refused" >&2; exit 1; }
