#!/bin/sh
# Reads a built locale library's tables as the loader sees them: exactly the six exports, undecorated
# and in protocol order, and (for the DLL) imports of Windows' own system DLLs only, USER32 not among
# them, and version information that names the file and its locale.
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
      # USER32's start-up costs a host without windows 25 ms under Wine: the library loads it when
      # a key needs its upper-casing, and never imports it.
      user32.dll) fail "imports USER32 (imports: $imports)" ;;
      kernel32.dll|msvcrt.dll|advapi32.dll|ntdll.dll|api-ms-win-*) ;;
      *) fail "imports $dll, which is not a Windows system DLL (imports: $imports)" ;;
    esac
  done
  echo "imports: $imports"
  # lc0404.dll: the file name and "Locale, code 1028", the locale identifier in decimal.
  name=$(basename "$library")
  code=$(printf '%d' "0x$(printf '%s' "$name" | sed -n 's/^lc\([0-9A-Fa-f]\{4\}\)\.dll$/\1/p')")
  versionTexts=$(strings -el "$library")
  printf '%s\n' "$versionTexts" | grep -qx "Locale, code $code" || fail "no version comment \"Locale, code $code\""
  printf '%s\n' "$versionTexts" | grep -qx "$name" || fail "no version text naming $name"
  echo "version information: $name, Locale, code $code"
else
  exports=$(nm -D --defined-only "$library" | awk '{print $NF}' | tr '\n' ' ')
  # nm sorts by name; the protocol order is the DLL's concern, the set is checked here.
  expected=$(printf '%s\n' $expected | sort | tr '\n' ' ')
  exports=$(printf '%s\n' $exports | sort | tr '\n' ' ')
fi
# Word splitting drops the spaces that tr left behind.
exports=$(echo $exports) expected=$(echo $expected)
[ "$exports" = "$expected" ] || fail "exports are '$exports', expected '$expected'"
echo "exports: $exports"
echo "1 passed, 0 failed"
