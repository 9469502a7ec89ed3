#!/bin/sh
# The sample hosts and two libraries copied into a folder named in Chinese, run under Wine: under
# an ANSI code page that cannot spell the folder (1252) each finds and loads lc0404.dll by its full
# path for --language zh-TW; without --language each takes the language the system names, zh-TW or
# German, for which it falls back to English. The samples of the library check, given the library's
# full path in that folder, read it as UTF-16 from the command line and check it.
# Usage: SampleHostFolderTest.sh WINE_RUN BIN EXPECTED REQUEST...
set -eu
wineRun=$1 bin=$2 expected=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Wine takes the code pages and the user's language from the Unix locale: the three locales made
# here, whatever the machine has.
mkdir "$work/locales"
for locale in en_US zh_TW de_DE; do localedef -i $locale -f UTF-8 "$work/locales/$locale.UTF-8" 2>/dev/null; done
export LOCPATH="$work/locales"
folder="$work/語言 資料"
mkdir "$folder"
for file in host-c.exe host-cpp.exe host-pas.exe verify.exe verify-cpp.exe verify-pas.exe lc0404.dll lc0409.dll; do
  cp "$bin/$file" "$folder/"
done
failures=0 passed=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
for program in host-c.exe host-cpp.exe host-pas.exe; do
  actual=$(LC_ALL=en_US.UTF-8 "$wineRun" "$folder/$program" "$@" | tr -d '\r') || true
  if [ "$actual" = "$(cat "$expected")" ]; then
    passed=$((passed + 1))
  else
    printf '%s\n' "$actual" | diff -u "$expected" - >&2 || true
    fail "$program in $folder under code page 1252"
  fi
  for case in "zh_TW.UTF-8|ID: 1028|LclibString_About_OkButton: 確定" "de_DE.UTF-8|ID: 1033|LclibString_About_OkButton: OK"; do
    locale=${case%%|*} rest=${case#*|}
    id=${rest%%|*} text=${rest#*|}
    actual=$(LC_ALL=$locale "$wineRun" "$folder/$program" | tr -d '\r') || true
    if printf '%s\n' "$actual" | grep -qx "  $id (0x0[0-9A-F]*)" && printf '%s\n' "$actual" | grep -qx "  $text"; then
      passed=$((passed + 1))
    else
      printf '%s\n' "$actual" >&2
      fail "$program under $locale: expected \"$id\" and \"$text\""
    fi
  done
done
for program in verify.exe verify-cpp.exe verify-pas.exe; do
  if actual=$(LC_ALL=en_US.UTF-8 "$wineRun" "$folder/$program" "$folder/lc0404.dll" | tr -d '\r') &&
    [ "$actual" = "$folder/lc0404.dll: matches its digest" ]; then
    passed=$((passed + 1))
  else
    printf '%s\n' "$actual" >&2
    fail "$program of $folder/lc0404.dll under code page 1252"
  fi
done
echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
