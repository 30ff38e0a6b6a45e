#!/bin/sh
# arguments.sh KESTRO: the player hands every word after its name to the
# game, words that look like options of the player or of GTK among them,
# and plays the script.lua beside the link it was started through. Run on
# the display that desktop.sh started.
set -u
kestro=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/script.lua" <<'LUA'
local record = io.open("record.txt", "w")
for i = 2, #arguments do record:write(arguments[i], "\n") end
record:close()
window.close()
LUA
ln -s "$kestro" "$work/kestro"
cd "$work" || exit 1
timeout 60 ./kestro --help --version --display=:9999 --gtk-debug=all -x >player.log 2>&1
status=$?
if [ $status -ne 0 ]; then
  echo "FAIL: exit status $status, not 0"
  cat player.log
  exit 1
fi
printf '%s\n' --help --version --display=:9999 --gtk-debug=all -x >expected.txt
diff -u expected.txt record.txt || { echo "FAIL: the game did not get every word"; exit 1; }
