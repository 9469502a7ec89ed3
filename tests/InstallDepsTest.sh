#!/bin/sh
# install-deps proves each package by doing what the build needs of it: on a machine where 32-bit
# links fail, or a command is missing, its dry run names the package that it would install.
# Usage: InstallDepsTest.sh ROOT
set -eu
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A PATH with every command of this machine but the ones named.
path_without() {
  folder=$work/path-$1
  mkdir -p "$folder"
  for directory in /usr/local/bin /usr/bin /bin /usr/sbin /sbin; do
    [ -d "$directory" ] || continue
    for command in "$directory"/*; do
      name=${command##*/}
      [ -e "$folder/$name" ] || ln -s "$command" "$folder/$name"
    done
  done
  for hidden in "$@"; do rm -f "$folder/$hidden"; done
  echo "$folder"
}

# The usual developer machine: gcc and g++ compile for 32 bits but find no 32-bit libraries.
no_multilib=$(path_without no-multilib gcc g++)
for compiler in gcc g++; do
  cat >"$no_multilib/$compiler" <<SCRIPT
#!/bin/sh
case " \$* " in
  *" -m32 "*" -fsyntax-only "* | *" -fsyntax-only "*" -m32 "* | *" -m32 "*" -c "* | *" -c "*" -m32 "*) ;;
  *" -m32 "*) echo "/usr/bin/ld: cannot find crti.o: No such file or directory" >&2; exit 1 ;;
esac
exec /usr/bin/$compiler "\$@"
SCRIPT
  chmod +x "$no_multilib/$compiler"
done

# case | PATH | set | the package that must be named
while IFS='|' read -r name path set package; do
  status=0
  output=$(PATH=$path "$root/scripts/install-deps" --dry-run $set 2>&1) || status=$?
  if [ -z "$package" ]; then
    [ $status -eq 0 ] && [ -z "$output" ] && continue
    echo "FAIL: $name: expected exit 0 and no output, got exit $status:" >&2
  elif [ $status -ne 1 ] || ! printf '%s\n' "$output" | grep -q "would install:.* $package\( \|$\)"; then
    echo "FAIL: $name: expected exit 1 naming $package, got exit $status:" >&2
  else
    continue
  fi
  printf '%s\n' "$output" >&2
  failures=$((failures + 1))
done <<CASES
this machine, which make test set up|$PATH|check|
-m32 links fail though g++ -m32 finds a libstdc++.so|$no_multilib|check|g++-multilib
unzip is missing, which the kit's test unpacks with|$(path_without no-unzip unzip)|check|unzip
msgconv is missing, which translators are told to run|$(path_without no-msgconv msgconv)|check|gettext
CASES
[ $failures -eq 0 ]
