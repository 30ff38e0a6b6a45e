#!/bin/sh
# select_and_copy.sh KESTRO GAME_DIR READER: plays the fixture game in a
# real window on the display that desktop.sh started, drags the mouse over
# its two paragraphs and presses Ctrl+C (xdotool), then reads the clipboard
# and the primary selection from another program (READER --print-selection)
# and checks that both hold the two paragraphs with a line break between;
# then a triple click and the Copy key copy the first paragraph alone.
set -u
. "$(dirname "$0")/game_in_window.sh"
kestro=$(readlink -f "$1")
game=$(readlink -f "$2")
reader=$(readlink -f "$3")
[ -x "$kestro" ] || { echo "skipped: the player is not built"; exit 77; }

start_game "$kestro" "$game"

wait_for "shown"
main=$(window_named "Kestro 2")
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

close_with_alt_f4
rm -rf "$work"
echo "copied"
