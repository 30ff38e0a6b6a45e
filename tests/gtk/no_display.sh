#!/bin/sh
# no_display.sh KESTRO: without a display the player says so on standard
# error and ends with status 2, before it runs any game.
env -u DISPLAY -u WAYLAND_DISPLAY "$1" 2>stderr.txt
status=$?
if [ $status -ne 2 ]; then
  echo "FAIL: exit status $status, not 2" >&2
  exit 1
fi
if ! grep -q "no display" stderr.txt; then
  echo "FAIL: no clear message on standard error:" >&2
  cat stderr.txt >&2
  exit 1
fi
# A display that cannot be opened ends the same way.
DISPLAY=:9999 "$1" 2>stderr.txt
status=$?
[ $status -eq 2 ] || { echo "FAIL: unreachable display gave status $status" >&2; exit 1; }
grep -q "cannot open the X display" stderr.txt || { cat stderr.txt >&2; exit 1; }
