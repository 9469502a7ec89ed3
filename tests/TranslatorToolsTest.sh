#!/bin/sh
# The PO and XLIFF files of lctool as other tools see them: GNU gettext's msgfmt accepts every
# export, files rewritten by msgcat, msgmerge and msgattrib import as expected, and
# translate-toolkit's own XLIFF reader finds the same messages as the PO export.
# Usage: TranslatorToolsTest.sh LCTOOL RESOURCES
set -eu
lctool=$1 resources=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
shipped=$resources/0404/strings.tsv

"$lctool" po export "$resources/0404" -o "$work/zh.po"
"$lctool" po template --reference "$resources/0409" -o "$work/new.pot"
for file in "$work/zh.po" "$work/new.pot"; do
  msgfmt --check -o /dev/null "$file" 2>"$work/msgfmt.err" || fail "msgfmt --check refuses $file: $(cat "$work/msgfmt.err")"
done
msgfmt --statistics -o /dev/null "$work/zh.po" 2>"$work/stats"
grep -qx "548 translated messages." "$work/stats" || fail "msgfmt counts $(cat "$work/stats"), expected 548 translated"

# import_into FOLDER FILE [OPTIONS]: a language folder beside a copy of the shipped reference.
import_into() {
  folder=$1 file=$2
  shift 2
  "$lctool" po import "$file" "$folder" --reference "$resources/0409" "$@" >"$work/import.out" 2>"$work/import.err"
}

msgcat "$work/zh.po" -o "$work/cat.po"
import_into "$work/cat" "$work/cat.po"
cmp -s "$work/cat/strings.tsv" "$shipped" || fail "msgcat's rewrite does not import as the shipped strings"

# A changed source text: msgmerge marks its message fuzzy, which is left out unless kept.
mkdir -p "$work/changed"
cp -r "$resources/0409" "$resources/program.toml" "$work/changed/"
sed -i "s/^14\tMain window - Status bar - Loading document\tLoading document/&, please wait/" "$work/changed/0409/strings.tsv"
"$lctool" po template --reference "$work/changed/0409" -o "$work/changed.pot"
msgmerge --quiet "$work/zh.po" "$work/changed.pot" -o "$work/merged.po"
"$lctool" po import "$work/merged.po" "$work/merged" --reference "$work/changed/0409" >/dev/null 2>"$work/merged.err"
grep -q 'warning: "Main window - Status bar - Loading document" is marked fuzzy; left out' "$work/merged.err" ||
  fail "the fuzzy message is not reported: $(cat "$work/merged.err")"
[ "$(grep -c warning "$work/merged.err")" = 1 ] || fail "more than the fuzzy message reported: $(cat "$work/merged.err")"
grep -v '^14	' "$shipped" | cmp -s - "$work/merged/strings.tsv" || fail "msgmerge's file imports other strings"
"$lctool" po import "$work/merged.po" "$work/kept" --reference "$work/changed/0409" --keep-fuzzy >/dev/null 2>&1
cmp -s "$work/kept/strings.tsv" "$shipped" || fail "--keep-fuzzy does not keep the fuzzy translation"

msgattrib --set-fuzzy "$work/zh.po" -o "$work/fuzzy.po"
import_into "$work/fuzzy" "$work/fuzzy.po"
grep -qx "2 strings written to $work/fuzzy/strings.tsv" "$work/import.out" ||
  fail "an all-fuzzy file writes $(cat "$work/import.out"), expected the two empty strings only"
import_into "$work/fuzzykept" "$work/fuzzy.po" --keep-fuzzy
cmp -s "$work/fuzzykept/strings.tsv" "$shipped" || fail "an all-fuzzy file with --keep-fuzzy is not the shipped strings"

# translate-toolkit's reading of the XLIFF export against gettext's own PO reading of the PO export.
"$lctool" xliff export "$resources/0404" -o "$work/zh.xlf"
xliff2po --progress=none "$work/zh.xlf" "$work/xliff.po"
# The interpreter that translate-toolkit is installed for, whatever python3 comes first on PATH.
python=$(sed -n '1s/^#!//p' "$(command -v xliff2po)")
$python - "$work/zh.po" "$work/xliff.po" <<'PYTHON' || fail "xliff2po finds other messages than the PO export"
import sys
from translate.storage import po

def messages(path, identifier):
    store = po.pofile.parsefile(path)
    return sorted((identifier(unit), unit.source, unit.target, unit.isfuzzy()) for unit in store.units if not unit.isheader())

exported = messages(sys.argv[1], lambda unit: unit.getnotes("developer").replace("ID ", ""))
converted = messages(sys.argv[2], lambda unit: " ".join(unit.getlocations()))
if len(exported) != 548 or exported != converted:
    print(len(exported), len(converted), [pair for pair in zip(exported, converted) if pair[0] != pair[1]][:3])
    sys.exit(1)
PYTHON
echo "PASS"
