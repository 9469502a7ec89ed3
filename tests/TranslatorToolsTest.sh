#!/bin/sh
# The PO master and lctool's files as other tools see them: msgfmt --check accepts them, msgcat
# leaves the master as it is,
# translate-toolkit's po2xliff and xliff2po round-trip the shipped master, msgmerge --previous
# updates as po update does, and a whole update cycle (English changed, added, removed; update;
# translate; import; build the library; query it) serves the new translations and loses nothing.
# Usage: TranslatorToolsTest.sh LCTOOL RESOURCES SOURCE_DIR CMAKE GENERATOR MAKE_PROGRAM TOOLCHAIN
set -eu
lctool=$1 resources=$2 source=$3 cmake=$4 generator=$5 make=$6 toolchain=$7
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
# The master is written as gettext's own writer writes it: a PO editor or msgcat that saves it
# unchanged changes no byte, so a translator's diff shows only what the translator did. Only the
# flags of lctool's checks (ignore-<check>, max-length:N) are lost: gettext keeps no flag it
# does not know.
msgcat "$zh/strings.po" -o "$work/msgcat.po"
sed -E '/^#,/{s/, (ignore-[a-z-]+|max-length:[0-9]+)//g;/^#,?$/d}' "$zh/strings.po" >"$work/unflagged.po"
grep -q '^#, ignore-unchanged$' "$zh/strings.po" || fail "the master carries no flag of a check"
cmp -s "$work/unflagged.po" "$work/msgcat.po" ||
  fail "msgcat rewrites the master: $(diff "$work/unflagged.po" "$work/msgcat.po" | head -5)"
# lctool's own update keeps every flag.
mkdir -p "$work/flags/0404"
cp -r "$en" "$resources/program.toml" "$work/flags/"
cp "$zh/locale.toml" "$zh/strings.po" "$work/flags/0404/"
"$lctool" po update "$work/flags/0404" >/dev/null
cmp -s "$zh/strings.po" "$work/flags/0404/strings.po" ||
  fail "po update changes the master: $(diff "$zh/strings.po" "$work/flags/0404/strings.po" | head -5)"

# Round trips of the shipped Chinese through translate-toolkit and our XLIFF, with three messages
# fuzzy (one of the two "&Remove" among them) and a translator comment: each file, imported into
# the master without its translations, gives the master back. po2xliff drops msgctxt and numbers
# its units; the "#:" text point and the "#. ID" note identify them.
mkdir -p "$work/rt/0404"
cp -r "$en" "$resources/program.toml" "$work/rt/"
cp "$zh/locale.toml" "$work/rt/0404/"
msggrep --msgctxt -e '^Keyboard shortcuts - Remove button$' -e '^Main window - Status bar - Ready$' \
  -e '^Main window - Status bar - Page number$' "$zh/strings.po" >"$work/picked.po"
translator='s/^"Last-Translator: .*\\n"$/"Last-Translator: Mei <mei@example.org>\\n"/'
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
# Our XLIFF as a segmenting CAT tool saves it: each text cut into <mrk mtype="seg"> segments after
# its sentences and line breaks, with a <seg-source>; each target wrapped in a <g>; placeholders, accelerator marks
# and the shortcut protected as <ph> codes.
python=$(sed -n '1s/^#!//p' "$(command -v xliff2po)")
$python - "$work/ours.xlf" "$work/cat.xlf" <<'PYTHON'
import re, sys, xml.etree.ElementTree as ET
ns = "urn:oasis:names:tc:xliff:document:1.2"
ET.register_namespace("", ns)
def q(tag): return "{%s}%s" % (ns, tag)
def fill(parent, text, ids):
    last = None
    for index, piece in enumerate(re.split(r"(&&|%[1-9sd]|&|\t.*\Z)", text, flags=re.S)):
        if index % 2 == 1 and piece != "&&":
            last = ET.SubElement(parent, q("ph"), id=str(ids.setdefault(piece, len(ids) + 1)))
            last.text = piece
        elif last is None:
            parent.text = (parent.text or "") + piece
        else:
            last.tail = (last.tail or "") + piece
def segmented(parent, text, ids):
    segments = [segment for segment in re.findall(r".*?(?:\n|[.!?:](?= )|[。！？：]|\Z)", text, flags=re.S) if segment]
    for number, segment in enumerate(segments, 1):
        fill(ET.SubElement(parent, q("mrk"), mtype="seg", mid=str(number)), segment, ids)
tree = ET.parse(sys.argv[1])
for unit in tree.iter(q("trans-unit")):
    source, target = unit.find(q("source")), unit.find(q("target"))
    if target is None or not target.text:
        continue
    ids = {}
    segSource = ET.Element(q("seg-source"))
    segmented(segSource, source.text or "", ids)
    unit.insert(list(unit).index(source) + 1, segSource)
    text, target.text = target.text, None
    segmented(ET.SubElement(target, q("g"), id="g1"), text, ids)
tree.write(sys.argv[2], encoding="UTF-8", xml_declaration=True)
PYTHON
grep -q '<mrk mtype="seg" mid="2">' "$work/cat.xlf" && grep -q '<ph id="1">%1</ph>' "$work/cat.xlf" ||
  fail "the CAT tool's file has no segments or codes"
for way in "xliff import po2xliff.xlf" "po import xliff2po.po" "xliff import ours.xlf" "xliff import cat.xlf"; do
  set -- $way
  # The folder's master without translations; its header stays the translator's.
  rm "$work/rt/0404/strings.po"
  "$lctool" po update "$work/rt/0404" >/dev/null
  sed -i "$translator" "$work/rt/0404/strings.po"
  "$lctool" "$1" import "$work/$3" "$work/rt/0404" >"$work/rt.out" 2>&1 || fail "$way: $(cat "$work/rt.out")"
  grep -q ": 545 written, 0 kept, 3 fuzzy, 0 untranslated, 0 refused$" "$work/rt.out" || fail "$way: $(cat "$work/rt.out")"
  # The import writes its own time as the revision date.
  grep -v '^"PO-Revision-Date: ' "$work/rt/0404/strings.po" >"$work/rt.po"
  grep -v '^"PO-Revision-Date: ' "$work/fuzzy.po" | cmp -s - "$work/rt.po" ||
    fail "$way loses something: $(diff "$work/fuzzy.po" "$work/rt/0404/strings.po" | head -20)"
done

# A text point renamed under its identifier, and a new string whose English text is translated
# elsewhere: po update gives the fuzzy messages that msgmerge --previous gives, with the same
# previous context and msgid; it keeps the custom flag that msgmerge drops.
mkdir -p "$work/mm/0404"
cp -r "$en" "$resources/program.toml" "$work/mm/"
cp "$zh/locale.toml" "$work/mm/0404/"
sed 's/^#\. ID 20$/&\n#, x-custom/' "$zh/strings.po" >"$work/mm/0404/strings.po"
sed -i 's/^23\tMain window - Outline panel - Panel title\t/23\tMain window - Outline panel - Title\t/' "$work/mm/0409/strings.tsv"
printf '9001\tMain window - Outline panel - Notebook name\tNotebook\n' >>"$work/mm/0409/strings.tsv"
"$lctool" po template --reference "$work/mm/0409" -o "$work/mm.pot"
msgmerge --quiet --previous "$work/mm/0404/strings.po" "$work/mm.pot" -o "$work/mm-msgmerge.po"
"$lctool" po update "$work/mm/0404" >/dev/null
for tool in "$work/mm/0404/strings.po" "$work/mm-msgmerge.po"; do
  msgattrib --only-fuzzy --no-obsolete "$tool" | grep -E '^(#\| )?msg(ctxt|id|str)' >"$tool.fuzzy"
done
cmp -s "$work/mm/0404/strings.po.fuzzy" "$work/mm-msgmerge.po.fuzzy" ||
  fail "po update and msgmerge differ: $(diff "$work/mm/0404/strings.po.fuzzy" "$work/mm-msgmerge.po.fuzzy")"
grep -qx '#| msgctxt "Main window - Outline panel - Panel title"' "$work/mm/0404/strings.po.fuzzy" &&
  grep -qx 'msgctxt "Main window - Outline panel - Notebook name"' "$work/mm/0404/strings.po.fuzzy" ||
  fail "no fuzzy renamed or suggested message: $(cat "$work/mm/0404/strings.po.fuzzy")"
grep -q '^#, x-custom$' "$work/mm/0404/strings.po" || fail "po update drops a custom flag"

# Files that are not regular: a FIFO and standard output get the same bytes as a file, and a
# master in a folder that its user may not write stays as it was, with no temporary left: an
# update that has nothing to change succeeds there, one that has fails.
"$lctool" xliff export "$zh" -o "$work/export.xlf"
"$lctool" xliff export "$zh" -o - >"$work/stdout.xlf"
cmp -s "$work/export.xlf" "$work/stdout.xlf" || fail "xliff export -o - differs from the file"
"$lctool" xliff export "$zh" -o /dev/stdout | cat >"$work/pipe.xlf"
cmp -s "$work/export.xlf" "$work/pipe.xlf" || fail "xliff export -o /dev/stdout into a pipe differs from the file"
mkfifo "$work/fifo"
cat "$work/fifo" >"$work/fifo.xlf" &
"$lctool" xliff export "$zh" -o "$work/fifo" || fail "xliff export into a FIFO"
wait
[ -p "$work/fifo" ] && cmp -s "$work/export.xlf" "$work/fifo.xlf" || fail "the FIFO was replaced, or got other bytes"
mkdir -p "$work/ro/0404"
cp -r "$en" "$resources/program.toml" "$work/ro/"
cp "$zh/locale.toml" "$zh/strings.po" "$work/ro/0404/"
chmod 755 "$work"
chmod -R a+rX "$work/ro"
chmod a-w "$work/ro/0404"
# Root writes into any folder: the update runs as nobody then.
as_user=
[ "$(id -u)" != 0 ] || as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
$as_user "$lctool" po update "$work/ro/0404" >"$work/ro.out" 2>"$work/ro.err" ||
  fail "po update of a current master in a read-only folder: $(cat "$work/ro.err")"
grep -q "^$work/ro/0404/strings.po: 548 translated," "$work/ro.out" || fail "po update says: $(cat "$work/ro.out")"
cmp -s "$zh/strings.po" "$work/ro/0404/strings.po" || fail "the current read-only master changed"
sed -i 's/^5\tMain window - Status bar - Ready\tReady$/5\tMain window - Status bar - Ready\tReady to edit/' \
  "$work/ro/0409/strings.tsv"
if $as_user "$lctool" po update "$work/ro/0404" >"$work/ro.out" 2>"$work/ro.err"; then
  fail "po update into a read-only folder exits 0: $(cat "$work/ro.out")"
fi
grep -qx "$work/ro/0404/strings.po: cannot be written: Permission denied" "$work/ro.err" ||
  fail "po update into a read-only folder says: $(cat "$work/ro.err")"
[ ! -s "$work/ro.out" ] || fail "po update printed success before failing: $(cat "$work/ro.out")"
cmp -s "$zh/strings.po" "$work/ro/0404/strings.po" || fail "the read-only master changed"
[ "$(ls -A "$work/ro/0404")" = "$(printf 'locale.toml\nstrings.po')" ] || fail "left in the folder: $(ls -A "$work/ro/0404")"
chmod u+w "$work/ro/0404"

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
# "Save As" stays fuzzy: its shortcut changed and the translator has not got to it yet.
"$lctool" xliff export "$zh" -o "$work/zh.xlf"
xliff2po --progress=none "$work/zh.xlf" "$work/fromxliff.po"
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
store.savefile(sys.argv[1])
PYTHON
"$lctool" po import "$work/fromxliff.po" "$zh" | tee -a "$work/cycle.txt"
grep -q ": 547 written, 0 kept, 1 fuzzy, 0 untranslated, 0 refused$" "$work/cycle.txt" || fail "the import summary: $(cat "$work/cycle.txt")"
"$lctool" check "$zh" >"$work/check.txt" 2>&1; cat "$work/check.txt" >>"$work/cycle.txt"
grep -qx "550 strings: 547 translated, 1 fuzzy, 0 stale, 0 untranslated, 2 empty in every language; 0 errors, 0 warnings" "$work/check.txt" || fail "check after import: $(cat "$work/check.txt")"
# translate-toolkit's checks that check lacks: line breaks, numbers, markup, addresses and
# escapes carried over. (Its accelerator, placeholder, space and length checks are check's
# and the review page's; brackets, punctuation, capitals and sentences do not fit Chinese, whose
# accelerators stand in brackets of their own.)
pofilters="-t newlines -t numbers -t xmltags -t urls -t emails -t escapes"
pofilter --progress=none --nofuzzy $pofilters "$zh/strings.po" >"$work/pofilter.po"
! grep -q '^# (pofilter)' "$work/pofilter.po" || fail "pofilter finds: $(grep -A4 '^# (pofilter)' "$work/pofilter.po")"
sed 's/例如 1,3,5-12/例如 1,3,5-21/' "$zh/strings.po" >"$work/numbers.po"
pofilter --progress=none --nofuzzy $pofilters "$work/numbers.po" | grep -q '^# (pofilter) numbers' ||
  fail "pofilter misses a changed number"

# The library built from this tree by the project's own build, in a build directory of its own,
# packing with the lctool under test; then asked as a host asks.
"$cmake" -S "$source" -B "$work/build" -G "$generator" -DCMAKE_MAKE_PROGRAM="$make" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DLCLIB_LANGUAGES_DIR="$work/r" -DLCTOOL_HOST="$lctool" >"$work/build.log" 2>&1 &&
  "$cmake" --build "$work/build" --target lc0404 >>"$work/build.log" 2>&1 || fail "the build: $(tail -20 "$work/build.log")"
"$lctool" query "$work/build/bin/lc0404.so" --strict --text-point "Main window - Status bar - Ready" \
  --text-point "Main window - Status bar - Sync state" --text-point "Main window - Status bar - Page number" \
  >"$work/query.txt" || fail "query: $(cat "$work/query.txt")"
"$lctool" query "$work/build/bin/lc0404.so" --id 58 --id 8 | sed -n '/^Strings:/,$p' | tail -n +2 >>"$work/query.txt"
sed -n '/^Strings:/,$p' "$work/query.txt" >>"$work/cycle.txt"
for served in '"Main window - Status bar - Ready": 可以編輯' '"Main window - Status bar - Sync state": 已同步' \
  '"Main window - Status bar - Page number": 第 %1 頁，共 %2 頁' '58: (no such string)' '8: (no such string)'; do
  grep -qxF "  $served" "$work/query.txt" || fail "the library does not answer $served: $(cat "$work/query.txt")"
done
# Nothing lost: every translation of before.po is still there, current or obsolete.
grep -q '#~ msgstr "字數：%1"' "$zh/strings.po" || fail "the removed string's translation is lost"
$python - "$work/before.po" "$zh/strings.po" <<'PYTHON' || fail "translations lost"
import sys
from translate.storage import po
def translated(path):
    return {unit.getcontext(): unit.target for unit in po.pofile.parsefile(path).units if unit.target and not unit.isheader()}
before, after = translated(sys.argv[1]), translated(sys.argv[2])
lost = [context for context in before if context not in after]
if lost or len(after) != len(before) + 1:
    print(len(before), len(after), lost[:5])
    sys.exit(1)
PYTHON
echo "--- cycle"; cat "$work/cycle.txt"
echo "PASS"
