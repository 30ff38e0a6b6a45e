#!/bin/sh
# select_and_copy.sh KESTRO GAME_DIR READER: plays the fixture game in a
# real window on the display that desktop.sh started, drags the mouse over
# its two paragraphs and presses Ctrl+C (xdotool), then reads the clipboard
# and the primary selection from another program (READER --print-selection)
# and checks that both hold the two paragraphs with a line break between;
# then a triple click and the Copy key copy the first paragraph alone.
set -u
kestro=$(readlink -f "$1")
game=$(readlink -f "$2")
reader=$(readlink -f "$3")
[ -x "$kestro" ] || { echo "skipped: the player is not built"; exit 77; }

work=$(mktemp -d)
cp -r "$game"/. "$work"/
ln -s "$kestro" "$work/kestro"
cd "$work" || exit 1
./kestro >player.log 2>&1 &
player=$!

fail() {
  echo "FAIL: $*" >&2
  echo "--- record.txt" >&2
  cat record.txt >&2 2>/dev/null
  echo "--- player output" >&2
  cat player.log >&2
  kill $player 2>/dev/null
  rm -rf "$work"
  exit 1
}

# wait_for LINE: until the game has recorded LINE (30 s at most).
wait_for() {
  i=0
  until grep -qxF "$1" record.txt 2>/dev/null; do
    i=$((i + 1))
    [ $i -gt 300 ] && fail "the game never recorded \"$1\""
    kill -0 $player 2>/dev/null || fail "the player ended before recording \"$1\""
    sleep 0.1
  done
}

wait_for "shown"
main=""
tries=0
while [ -z "$main" ] && [ $tries -lt 60 ]; do
  main=$(xdotool search --onlyvisible --name "^Kestro 2\$" 2>/dev/null | head -n 1)
  tries=$((tries + 1))
  sleep 0.5
done
[ -n "$main" ] || fail "the main window did not appear"
xdotool windowactivate --sync "$main" 2>/dev/null
sleep 0.5

# From the first letter of the first paragraph (line 0-20) to past the end
# of the second (line 40-60); the window covers the screen from 0,0.
xdotool mousemove 1 10 mousedown 1
xdotool mousemove 200 30
xdotool mousemove 1000 50 mouseup 1
xdotool key ctrl+c
wait_for "key down 2"

expected=$(printf 'The brass key lies here.\n\nA door to the north.')
copied=$("$reader" --print-selection CLIPBOARD)
[ "$copied" = "$expected" ] || fail "the clipboard holds \"$copied\""
primary=$("$reader" --print-selection PRIMARY)
[ "$primary" = "$expected" ] || fail "the primary selection holds \"$primary\""

# A triple click takes the first paragraph, and the Copy key copies it.
xdotool mousemove 40 10 click --repeat 3 --delay 80 1
xdotool key XF86Copy
sleep 0.5
copied=$("$reader" --print-selection CLIPBOARD)
[ "$copied" = "The brass key lies here." ] || fail "after the Copy key the clipboard holds \"$copied\""

xdotool key alt+F4
i=0
while kill -0 $player 2>/dev/null; do
  i=$((i + 1))
  [ $i -gt 100 ] && fail "the player did not end after Alt+F4"
  sleep 0.1
done
rm -rf "$work"
echo "copied"
