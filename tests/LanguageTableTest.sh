#!/bin/sh
# The kit's language tables, lctool's table and docs/languages.md are what scripts/language-table
# makes from CLDR now; a generated file changed by hand, or the list of identifiers changed without
# running the generator, is caught and named.
set -eu
root=$1
generator="$root/scripts/language-table"
python3 "$generator" --check --root "$root"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
generated="include/lclib_language_table.h include/lclib_language_table.inc tools/sources/LocaleTagTable.inc docs/languages.md"
# changed FILE EDIT NAMED REASON: a copy of the tree whose FILE the sed script EDIT changed must be
# refused, naming NAMED.
changed() {
  rm -rf "$work/tree"
  for file in scripts/language-identifiers.tsv $generated; do
    mkdir -p "$work/tree/$(dirname "$file")"
    cp "$root/$file" "$work/tree/$file"
  done
  sed -i "$2" "$work/tree/$1"
  if python3 "$generator" --check --root "$work/tree" 2>"$work/err"; then
    echo "not caught ($4): $1"
    failures=$((failures + 1))
  elif ! grep -q "$3" "$work/err"; then
    echo "caught, but $3 not named ($4):"
    cat "$work/err"
    failures=$((failures + 1))
  fi
}
changed include/lclib_language_table.h 's/{"zh", "", "US", "zh", "Hant", "US"}/{"zh", "", "US", "zh", "Hans", "US"}/' \
  include/lclib_language_table.h "a likely subtag of the C table edited by hand"
changed include/lclib_language_table.inc '$d' include/lclib_language_table.inc "the Pascal table cut short"
changed tools/sources/LocaleTagTable.inc '/0x0404/d' tools/sources/LocaleTagTable.inc "lctool's table without a language"
changed docs/languages.md 's/Chinese - Taiwan/Chinese - Taiwan, by hand/' docs/languages.md "the docs table edited"
changed scripts/language-identifiers.tsv '$a0x0C1C\tzu-ZA' "include/lclib_language_table.h, include/lclib_language_table.inc, tools/sources/LocaleTagTable.inc, docs/languages.md" \
  "a language added without running the generator"
if [ "$failures" -ne 0 ]; then
  echo "$failures of 5 changes not caught"
  exit 1
fi
echo "5 passed, 0 failed"
