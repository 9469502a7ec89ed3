#!/bin/sh
# Release signing and the library check: scripts/dist signs the DLLs with a throwaway key made here,
# osslsigncode verify accepts them, and lctool verify (Linux and Windows) and the kit's check in C,
# C++ and Pascal find every resource matching its digest. With bytes changed in the strings of a
# signed lc0404.dll, every one of them names LOCALEAXISSINGLE and the signature no longer holds.
# The kit's samples verify.c, verify.cpp and verify.pas say the same of each file.
# Usage: LibrarySignTest.sh ROOT WINE_RUN PACKED_STRINGS LCTOOL LCTOOL_EXE SAMPLE_BIN KIT_PROGRAM...
set -eu
root=$1 wineRun=$2 packedStrings=$3 lctool=$4 lctoolExe=$5 samples=$6
shift 6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A key that exists for this run only, under a password that exists nowhere else.
password=$(openssl rand -hex 16)
LCLIB_SIGN_PASSWORD=$password openssl req -x509 -newkey rsa:2048 -keyout "$work/key.pem" -out "$work/cert.pem" \
  -days 1 -subj "/CN=lclib throwaway test key" -passout env:LCLIB_SIGN_PASSWORD 2>/dev/null
LCLIB_SIGN_KEY=$work/key.pem LCLIB_SIGN_CERT=$work/cert.pem LCLIB_SIGN_PASSWORD=$password \
  python3 "$root/scripts/dist" --output "$work/dist" >"$work/dist.log" 2>&1 || { cat "$work/dist.log" >&2; exit 1; }
grep -q "$password" "$work/dist.log" && fail "scripts/dist printed the key's password"
(cd "$work" && unzip -q dist/lclib-*[0-9].zip && unzip -q dist/lclib-*-developer.zip)
for dll in "$work"/lclib-*/lc*.dll; do
  osslsigncode verify -CAfile "$work/cert.pem" -in "$dll" >"$work/osslsigncode.log" 2>&1 ||
    { cat "$work/osslsigncode.log" >&2; fail "osslsigncode verify refuses $dll"; }
  "$lctool" verify "$dll" >/dev/null || fail "lctool verify refuses the signed $dll"
done
signed=$(ls "$work"/lclib-*[0-9]/lc0404.dll)

# Each check over one file: its exit status and, for the kit, the state of LOCALEAXISSINGLE.
check() {
  file=$1 status=$2 state=$3
  shift 3
  "$lctool" verify "$file" >"$work/out" 2>&1 && got=0 || got=$?
  [ "$got" = "$status" ] || { cat "$work/out" >&2; fail "lctool verify $file: status $got, expected $status"; }
  [ "$status" = 0 ] || grep -q ": LOCALEAXISSINGLE: its bytes differ" "$work/out" || fail "lctool verify names no resource"
  "$wineRun" "$lctoolExe" verify "$file" >"$work/out" 2>&1 && got=0 || got=$?
  [ "$got" = "$status" ] || { cat "$work/out" >&2; fail "lctool.exe verify $file: status $got, expected $status"; }
  [ "$status" = 0 ] || grep -q ": LOCALEAXISSINGLE: its bytes differ" "$work/out" || fail "lctool.exe verify names no resource"
  for kit in "$@"; do
    "$wineRun" "$kit" "$file" >"$work/kit.crlf" && got=0 || got=$?
    tr -d '\r' <"$work/kit.crlf" >"$work/kit"
    [ "$got" = "$status" ] || { cat "$work/kit" >&2; fail "$(basename "$kit") $file: status $got, expected $status"; }
    grep -qx "LOCALEAXISSINGLE $state" "$work/kit" || { cat "$work/kit" >&2; fail "$(basename "$kit"): LOCALEAXISSINGLE is not $state"; }
    grep -qx "RESOURCEDIGEST.*" "$work/kit" && fail "$(basename "$kit") lists the digest among the resources"
    [ "$(wc -l <"$work/kit")" -ge 6 ] || { cat "$work/kit" >&2; fail "$(basename "$kit") lists fewer than four resources"; }
    if [ "$kit" = "$1" ]; then
      cp "$work/kit" "$work/first"
    elif ! cmp -s "$work/kit" "$work/first"; then
      diff "$work/first" "$work/kit" >&2 || true
      fail "$(basename "$kit") prints another report than $(basename "$1")"
    fi
  done
  for sample in verify verify-cpp verify-pas; do
    "$wineRun" "$samples/$sample.exe" "$file" >"$work/sample.crlf" && got=0 || got=$?
    tr -d '\r' <"$work/sample.crlf" >"$work/sample"
    [ "$got" = "$status" ] || { cat "$work/sample" >&2; fail "$sample $file: status $got, expected $status"; }
    if [ "$sample" = verify ]; then
      cp "$work/sample" "$work/firstSample"
    elif ! cmp -s "$work/sample" "$work/firstSample"; then
      diff "$work/firstSample" "$work/sample" >&2 || true
      fail "$sample prints something else than verify"
    fi
  done
  [ "$status" = 0 ] || grep -q ": LOCALEAXISSINGLE: its bytes differ" "$work/firstSample" || fail "verify names no resource"
}
check "$signed" 0 0 "$@"

# The trial's case: letters of the strings changed inside .rsrc, after signing.
python3 - "$signed" "$packedStrings" "$work/damaged.dll" <<'PY'
import sys
library = bytearray(open(sys.argv[1], "rb").read())
strings = open(sys.argv[2], "rb").read()
at = library.find(strings)
assert at > 0, "the packed strings are not in the DLL"
for offset in (40000, 40002):
    library[at + offset] ^= 0x20
open(sys.argv[3], "wb").write(library)
PY
check "$work/damaged.dll" 1 3 "$@"
osslsigncode verify -CAfile "$work/cert.pem" -in "$work/damaged.dll" >/dev/null 2>&1 &&
  fail "osslsigncode verify accepts the damaged DLL"

# Settings that cannot sign stop scripts/dist before a zip is written, and say why.
refused() {
  reason=$1 expected=$2
  shift 2
  env "$@" python3 "$root/scripts/dist" --output "$work/refused" >"$work/refused.log" 2>&1 &&
    fail "scripts/dist signs with $reason" || true
  grep -q "$expected" "$work/refused.log" || { cat "$work/refused.log" >&2; fail "scripts/dist with $reason does not say \"$expected\""; }
  if ls "$work/refused"/*.zip >/dev/null 2>&1; then fail "scripts/dist with $reason wrote a zip"; fi
}
refused "a key without a certificate" "are set together" LCLIB_SIGN_KEY="$work/key.pem"
refused "a key inside the repository" "lies inside the repository" LCLIB_SIGN_KEY="$root/LICENSE" \
  LCLIB_SIGN_CERT="$work/cert.pem"
refused "a certificate for a key" "could not sign" LCLIB_SIGN_KEY="$work/cert.pem" LCLIB_SIGN_CERT="$work/cert.pem"
refused "a wrong password" "could not sign" LCLIB_SIGN_KEY="$work/key.pem" LCLIB_SIGN_CERT="$work/cert.pem" \
  LCLIB_SIGN_PASSWORD=wrong

# The kit's C check compiles as C++ too, as a C++ host that adds lclib_verify.c compiles it.
i686-w64-mingw32-g++-posix -std=c++17 -x c++ -Wall -Wextra -Werror -pedantic -fsyntax-only -I"$root/include" \
  "$root/include/lclib_verify.c" || fail "lclib_verify.c as C++"

[ $failures -eq 0 ] || exit 1
echo "LibrarySignTest: signed, verified and damaged lc0404.dll checked by lctool, lctool.exe and $# kit programs"
