#!/bin/sh
# The layering check passes on the tree as it stands, and catches each include planted below: a
# module that reaches up or sideways, a module that reaches the tests, platform code elsewhere.
set -eu
root=$1
check="$root/scripts/layering-check"
python3 "$check" "$root"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
# plant FOLDER FILE LINE REASON: a copy of FOLDER with LINE added to FILE must be refused.
plant() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree"
  cp -r "$root/$1" "$work/tree/"
  printf '%s\n' "$3" >>"$work/tree/$1/$2"
  if python3 "$check" "$work/tree" 2>"$work/err"; then
    echo "not caught ($4): $1/$2: $3"
    failures=$((failures + 1))
  elif ! grep -q "^$1/$2:" "$work/err"; then
    echo "caught, but not reported at $1/$2 ($4):"
    cat "$work/err"
    failures=$((failures + 1))
  fi
}
plant platform PlatformLinux.cpp '#include "protocol/LocaleDLLQueryFrame.h"' "the bottom reaching the top"
plant stream MemoryStream.cpp '#include "string_store/LocaleAxisSingleClass.h"' "one module up"
plant base RefString.cpp '#include "stream/Stream.h"' "a base type reaching the streams"
plant host LocaleDLLFunctions.cpp '#include "protocol/HostRecordAccess.h"' "the host side reaching the library's protocol"
plant string_store LocaleAxisSingleClass.cpp '#include "locale_info/LocaleInfoClass.h"' "a peer"
plant protocol LocaleDLLMain.cpp '#include "host/LocaleDLLFunctions.h"' "the library reaching the host side"
plant host LocaleDLLFunctions.cpp '#include "tools/Diagnostic.h"' "the host side reaching the tools"
plant tools sources/StringsSource.cpp '#include "tests/support/ByteWriter.h"' "a module reaching the tests"
plant tools sources/StringsSource.cpp '#include "tools/checks/ReferenceCheck.h"' "a tools group reaching a later one"
plant tools common/Utf8Text.cpp '#include "tools/query/QueryReport.h"' "the tools' shared helpers reaching a command's group"
plant tools checks/ReferenceCheck.cpp '#include "tools/exchange/PoExchange.h"' "a tools group reaching a peer"
plant program_info FileHeaderCheck.cpp '#include <windows.h>' "a system header outside platform/"
plant locale_info LocaleInfoClass.cpp '#ifdef _WIN32' "a platform conditional outside platform/"
[ "$failures" -eq 0 ]
