#!/bin/sh
# Runs a Windows program under Wine in an X server in memory, both its own: Xvfb picks a free
# display itself (xvfb-run -a can hand two tests the same one), and the Wine prefix is made here,
# since Wine's desktop is one per prefix and keeps the display of whichever program started it.
# Usage: WineInXvfb.sh PROGRAM ARGUMENT...   (exits with the program's status)
set -eu
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true; kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
tries=0
while [ ! -s "$work/display" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ] || ! kill -0 "$server" 2>/dev/null; then
    cat "$work/xvfb.log" >&2
    echo "WineInXvfb.sh: Xvfb did not start" >&2
    exit 2
  fi
  sleep 0.1
done
export DISPLAY=:$(cat "$work/display")
wineboot -i >/dev/null 2>&1
status=0
wine "$@" || status=$?
exit "$status"
