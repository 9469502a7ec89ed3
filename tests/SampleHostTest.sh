#!/bin/sh
# Runs the sample host and compares what it prints with the expected output, line endings aside.
# Usage: SampleHostTest.sh EXPECTED COMMAND...
set -eu
expected=$1
shift
actual=$("$@" | tr -d '\r')
if [ "$actual" != "$(cat "$expected")" ]; then
  printf '%s\n' "$actual" | diff -u "$expected" - >&2 || true
  echo "FAIL: the sample host printed something else" >&2
  exit 1
fi
echo "1 passed, 0 failed"
