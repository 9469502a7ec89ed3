#!/bin/sh
# Reads a built locale library's tables as the loader sees them: exactly the six exports, undecorated
# and in protocol order, and (for the DLL) imports of Windows' own system DLLs only.
# Usage: LocaleDLLBinaryTest.sh windows|linux LIBRARY
set -eu
platform=$1 library=$2
expected="LocaleDLLProtocolVersionGet LocaleDLLInitialize LocaleDLLUnInitialize LocaleDLLInfoGet LocaleInfoGet LocaleDataGet"
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "$platform" = windows ]; then
  dump=$(i686-w64-mingw32-objdump -p "$library")
  # The name pointer table lists "[ordinal] name" in name order; sort by ordinal for the export order.
  exports=$(printf '%s\n' "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
    sed -n 's/^[[:space:]]*\[[[:space:]]*\([0-9]*\)\] \(.*\)$/\1 \2/p' | sort -n | awk '{print $2}' | tr '\n' ' ')
  ordinalBase=$(printf '%s\n' "$dump" | sed -n 's/^Ordinal Base[[:space:]]*//p')
  [ "$ordinalBase" = 1 ] || fail "ordinal base is '$ordinalBase', expected 1"
  imports=$(printf '%s\n' "$dump" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u | tr '\n' ' ')
  for dll in $imports; do
    case "$dll" in
      kernel32.dll|user32.dll|msvcrt.dll|advapi32.dll|ntdll.dll|api-ms-win-*) ;;
      *) fail "imports $dll, which is not a Windows system DLL (imports: $imports)" ;;
    esac
  done
  echo "imports: $imports"
else
  exports=$(nm -D --defined-only "$library" | awk '$2 == "T" || $2 == "D" || $2 == "B" || $2 == "R" {print $3}' | tr '\n' ' ')
  # nm sorts by name; the protocol order is the DLL's concern, the set is checked here.
  expected=$(printf '%s\n' $expected | sort | tr '\n' ' ')
  exports=$(printf '%s\n' $exports | sort | tr '\n' ' ')
fi
# Word splitting drops the spaces that tr left behind.
exports=$(echo $exports) expected=$(echo $expected)
[ "$exports" = "$expected" ] || fail "exports are '$exports', expected '$expected'"
echo "exports: $exports"
echo "1 passed, 0 failed"
