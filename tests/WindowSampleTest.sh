#!/bin/sh
# The window sample under Xvfb and Wine, in Traditional Chinese: it reads every label of its menu
# bar, status bar and About dialog back through Win32 and compares each with the library's answer,
# switches to English through its Language menu and compares again; the picture of the window is
# kept as a PNG (the one that README-hosts.md shows comes from here).
# Usage: WindowSampleTest.sh BIN OUTPUT_PNG
set -eu
bin=$1 output=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Wine takes the user's language and the fonts' substitutes from the Unix locale: zh_TW, made here.
mkdir "$work/locales"
localedef -i zh_TW -f UTF-8 "$work/locales/zh_TW.UTF-8" 2>/dev/null || true
export LOCPATH="$work/locales"
for file in window.exe lc0404.dll lc0409.dll; do cp "$bin/$file" "$work/"; done
status=0
LC_ALL=zh_TW.UTF-8 sh "$(dirname "$0")/support/WineInXvfb.sh" "$work/window.exe" --language zh-TW \
  --check "$work/report.txt" "$work/window.bmp" || status=$?
tr -d '\r' <"$work/report.txt" >"$work/report" 2>/dev/null || true
cat "$work/report"
failures=0
[ "$status" -eq 0 ] || { echo "FAIL: the window sample exited with $status"; failures=$((failures + 1)); }
# Both languages were shown: the Chinese labels first, then the English ones.
grep -q "^same menu: 另存新檔(&A)...	F12$" "$work/report" || { echo "FAIL: no Chinese menu"; failures=$((failures + 1)); }
grep -q "^same dialog button: OK$" "$work/report" || { echo "FAIL: no English dialog"; failures=$((failures + 1)); }
/usr/bin/python3 -c 'import sys; from PIL import Image; Image.open(sys.argv[1]).save(sys.argv[2])' "$work/window.bmp" "$output" ||
  { echo "FAIL: no picture of the window"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] && echo "4 passed, 0 failed" || { echo "$((4 - failures)) passed, $failures failed"; exit 1; }
