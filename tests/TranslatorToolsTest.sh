#!/bin/sh
# The PO master and lctool's files as other tools see them: msgfmt --check accepts them,
# translate-toolkit's po2xliff and xliff2po round-trip the shipped master, msgmerge --previous
# updates as po update does, and a whole update cycle (English changed, added, removed; update;
# translate; import; pack) loses nothing.
# Usage: TranslatorToolsTest.sh LCTOOL RESOURCES
set -eu
lctool=$1 resources=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }
mkdir -p "$work/r"
cp -r "$resources/0409" "$resources/0404" "$resources/program.toml" "$work/r/"
zh=$work/r/0404 en=$work/r/0409

for file in "$zh/strings.po"; do
  msgfmt --check -o /dev/null "$file" 2>"$work/msgfmt.err" || fail "msgfmt --check refuses $file: $(cat "$work/msgfmt.err")"
done
msgfmt --statistics -o /dev/null "$zh/strings.po" 2>"$work/stats"
grep -qx "548 translated messages." "$work/stats" || fail "msgfmt counts $(cat "$work/stats")"
# A translator's wrong placeholder is caught by msgfmt through the format flag.
sed 's/^msgstr "第 %1 頁，共 %2 頁"$/msgstr "第 %1 頁"/' "$zh/strings.po" >"$work/bad.po"
! msgfmt --check -o /dev/null "$work/bad.po" 2>/dev/null || fail "msgfmt --check passes a dropped placeholder"

# Round trips of the shipped Chinese through translate-toolkit and our XLIFF, with three messages
# fuzzy (one of the two "&Remove" among them) and a translator comment: each file, imported into
# the master without its translations, gives the master back. po2xliff drops msgctxt and numbers
# its units; the "#:" text point and the "#. ID" note identify them.
mkdir -p "$work/rt/0404"
cp -r "$en" "$resources/program.toml" "$work/rt/"
cp "$zh/locale.toml" "$work/rt/0404/"
msggrep --msgctxt -e '^Keyboard shortcuts - Remove button$' -e '^Main window - Status bar - Ready$' \
  -e '^Main window - Status bar - Page number$' "$zh/strings.po" >"$work/picked.po"
translator='s/^"X-Generator: lctool\\n"$/&\n"Last-Translator: Mei <mei@example.org>\\n"/'
msgattrib --set-fuzzy --only-file="$work/picked.po" "$zh/strings.po" |
  sed -e "$translator" -e 's/^#\. ID 433$/# checked by Mei\n&/' >"$work/rt/0404/strings.po"
# Our own writing of it, so that it can be compared byte for byte.
"$lctool" po update "$work/rt/0404" >/dev/null
cp "$work/rt/0404/strings.po" "$work/fuzzy.po"
[ "$(msgattrib --only-fuzzy "$work/fuzzy.po" | grep -c '^msgctxt')" = 3 ] || fail "the fuzzy master has no 3 fuzzy messages"
grep -q '^# checked by Mei$' "$work/fuzzy.po" && grep -q '^"Last-Translator: Mei' "$work/fuzzy.po" ||
  fail "the fuzzy master lacks the translator comment or the header field"
po2xliff --progress=none "$work/fuzzy.po" "$work/po2xliff.xlf"
"$lctool" xliff export "$work/rt/0404" -o "$work/ours.xlf"
xliff2po --progress=none "$work/ours.xlf" "$work/xliff2po.po"
grep -q 'state="needs-review-translation"' "$work/ours.xlf" || fail "a fuzzy message is not needs-review in our XLIFF"
for way in "xliff import po2xliff.xlf" "po import xliff2po.po" "xliff import ours.xlf"; do
  set -- $way
  # The folder's master without translations; its header stays the translator's.
  rm "$work/rt/0404/strings.po"
  "$lctool" po update "$work/rt/0404" >/dev/null
  sed -i "$translator" "$work/rt/0404/strings.po"
  "$lctool" "$1" import "$work/$3" "$work/rt/0404" >"$work/rt.out" 2>&1 || fail "$way: $(cat "$work/rt.out")"
  grep -q ": 545 written, 0 kept, 3 fuzzy, 0 refused$" "$work/rt.out" || fail "$way: $(cat "$work/rt.out")"
  cmp -s "$work/rt/0404/strings.po" "$work/fuzzy.po" ||
    fail "$way loses something: $(diff "$work/fuzzy.po" "$work/rt/0404/strings.po" | head -20)"
done

# The update cycle: two English texts changed, one added, one removed.
cp "$zh/strings.po" "$work/before.po"
sed -i -e 's/^5\tMain window - Status bar - Ready\tReady$/5\tMain window - Status bar - Ready\tReady to edit/' \
  -e 's/^58\t\(Main window - File menu - Save as\t.*\)\\tF12$/58\t\1\\tCtrl+Shift+S/' \
  -e '/^8\tMain window - Status bar - Word count\t/d' "$en/strings.tsv"
printf '9000\tMain window - Status bar - Sync state\tSynchronised\n' >>"$en/strings.tsv"
"$lctool" po template --reference "$en" -o "$work/new.pot"
msgmerge --quiet --previous "$work/before.po" "$work/new.pot" -o "$work/msgmerge.po"
"$lctool" po update "$zh" | tee "$work/cycle.txt"
# Same fuzzy, obsolete and untranslated messages as msgmerge gives.
for tool in "$zh/strings.po" "$work/msgmerge.po"; do
  msgattrib --only-fuzzy --no-obsolete "$tool" | grep '^msgctxt' | sort >"$tool.fuzzy"
  msgattrib --only-obsolete "$tool" | grep '^#~ msgctxt' | sort >"$tool.obsolete"
  msgattrib --untranslated --no-obsolete "$tool" | grep '^msgctxt' | sort >"$tool.untranslated"
done
# Where they differ: msgmerge finds no fuzzy match for "Ready" -> "Ready to edit" (too little in
# common), so it makes the old message obsolete and the new one untranslated; po update matches by
# the text point and keeps the translation as fuzzy.
ready='msgctxt "Main window - Status bar - Ready"'
grep -vx "$ready" "$zh/strings.po.fuzzy" | cmp -s - "$work/msgmerge.po.fuzzy" ||
  fail "po update and msgmerge differ in fuzzy: $(diff "$zh/strings.po.fuzzy" "$work/msgmerge.po.fuzzy")"
grep -vx "#~ $ready" "$work/msgmerge.po.obsolete" | cmp -s - "$zh/strings.po.obsolete" ||
  fail "po update and msgmerge differ in obsolete: $(diff "$zh/strings.po.obsolete" "$work/msgmerge.po.obsolete")"
grep -vx "$ready" "$work/msgmerge.po.untranslated" | cmp -s - "$zh/strings.po.untranslated" ||
  fail "po update and msgmerge differ in untranslated"
[ "$(wc -l <"$zh/strings.po.fuzzy")" = 2 ] || fail "expected 2 fuzzy messages, got $(cat "$zh/strings.po.fuzzy")"
grep -q '^#| msgid "Ready"$' "$zh/strings.po" || fail "no previous msgid for the changed Ready"
"$lctool" check "$zh" | tee -a "$work/cycle.txt"

# The translator works in XLIFF: export, convert to PO with translate-toolkit, translate, import.
"$lctool" xliff export "$zh" -o "$work/zh.xlf"
xliff2po --progress=none "$work/zh.xlf" "$work/fromxliff.po"
python=$(sed -n '1s/^#!//p' "$(command -v xliff2po)")
$python - "$work/fromxliff.po" <<'PYTHON'
import sys
from translate.storage import po
store = po.pofile.parsefile(sys.argv[1])
for unit in store.units:
    if unit.source == "Ready to edit":
        unit.target = "可以編輯"
        unit.markfuzzy(False)
    elif unit.source == "Synchronised":
        unit.target = "已同步"
    elif unit.source.startswith("Save &As"):
        unit.target = "另存新檔(&A)...\tCtrl+Shift+S"
        unit.markfuzzy(False)
store.savefile(sys.argv[1])
PYTHON
"$lctool" po import "$work/fromxliff.po" "$zh" | tee -a "$work/cycle.txt"
grep -q "548 written, 0 kept, 0 fuzzy, 0 refused" "$work/cycle.txt" || fail "the import summary: $(cat "$work/cycle.txt")"
"$lctool" check "$zh" >"$work/check.txt" 2>&1; cat "$work/check.txt" >>"$work/cycle.txt"
grep -qx "550 strings, 0 errors, 0 warnings" "$work/check.txt" || fail "check after import: $(cat "$work/check.txt")"
# Nothing lost: every translation of before.po is still there, current or obsolete.
"$lctool" pack "$zh" --output "$work/packed" && "$lctool" dump --kind strings "$work/packed/LocaleAxisSingle.bin" >"$work/dump.txt"
grep -q "可以編輯" "$work/dump.txt" || fail "the new translation is not packed"
grep -q "已同步" "$work/dump.txt" || fail "the added string is not packed"
grep -q '#~ msgstr "字數：%1"' "$zh/strings.po" || fail "the removed string's translation is lost"
echo "--- cycle"; cat "$work/cycle.txt"
echo "PASS"
