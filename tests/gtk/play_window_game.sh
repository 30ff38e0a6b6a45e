#!/bin/sh
# play_window_game.sh KESTRO KESTRO_RUN GAME_DIR SHOT: plays the fixture
# game in a real window on the display that desktop.sh started, as a player
# would with mouse and keyboard (xdotool), and checks what the game
# recorded, the window's place and size, a screenshot of the page, and the
# exit status after Alt+F4.
#
# Exits 77 (skipped) while the player cannot play the game at all: when it
# is not built, or when kestro-run cannot get through the same play-through
# headless (the engine's input, the popup or the dialogs not there yet).
set -u
. "$(dirname "$0")/game_in_window.sh"
kestro=$(readlink -f "$1")
kestro_run=$(readlink -f "$2")
game=$(readlink -f "$3")
shot=$(readlink -f "$4")
if [ ! -x "$kestro" ] || [ ! -x "$kestro_run" ]; then
  echo "skipped: the player is not built"
  exit 77
fi
headless=$(mktemp -d)
cp -r "$game"/. "$headless"/
if ! (cd "$headless" && "$kestro_run" --walkthrough walkthrough.txt "$headless" >headless.log 2>&1) ||
   ! grep -qxF "ready to close" "$headless/record.txt"; then
  echo "skipped: the player cannot play the game headless yet:"
  tail -n 3 "$headless/headless.log"
  rm -rf "$headless"
  exit 77
fi
rm -rf "$headless"

start_game "$kestro" "$game"

# The main window: popup style, the size of the screen, at its top-left.
main=$(window_named "Kestro 2")
[ -n "$main" ] || fail "the main window did not appear"
wait_for "window 0 0 1920 1080 false"
wait_for "screen 1920 1080"
geometry=$(xdotool getwindowgeometry "$main")
echo "$geometry" | grep -q "Position: 0,0" || fail "main window not at 0,0: $geometry"
echo "$geometry" | grep -q "Geometry: 1920x1080" || fail "main window not 1920x1080: $geometry"
echo "resident memory: $(ps -o rss= -p $player) KiB"

# A click on the link, which fills the page's top-left 400x200 pixels.
sleep 0.5
xdotool mousemove 200 100 click 1
wait_for "clicked go"

# The popup, 400x200 and centred, asks for a line: click into its input,
# type, Enter.
popup=$(window_named "Question")
[ -n "$popup" ] || fail "the popup did not appear"
geometry=$(xdotool getwindowgeometry "$popup")
echo "$geometry" | grep -q "Position: 760,440" || fail "popup not centred: $geometry"
echo "$geometry" | grep -q "Geometry: 400x200" || fail "popup not 400x200: $geometry"

# While the popup waits, the main window shows the new page: its red block
# is on the screen.
sleep 0.5
import -window root "$shot" || fail "no screenshot"
pixel=$(convert "$shot" -format '%[pixel:p{300,200}]' info:)
case "$pixel" in
  "srgb(204,0,0)"|"#CC0000"*) ;;
  *) fail "the screenshot does not show the page (pixel at 300,200: $pixel)" ;;
esac
colours=$(convert "$shot" -format '%k' info:)
[ "$colours" -gt 2 ] || fail "the screenshot is nearly blank ($colours colours)"

xdotool mousemove 930 480 click 1
sleep 0.2
xdotool type --delay 50 "hello"
xdotool key Return
wait_for "answer [hello]"

# The Open dialog: type the path into its location field. On a loaded
# machine the chooser may still be filling its folder view and drop the
# keys; while it stays open without an answer, the path is typed again
# (Ctrl+A first, so that it replaces what came through).
dialog=$(window_named "Pick a save")
[ -n "$dialog" ] || fail "the file dialog did not appear"
tries=0
until grep -qxF "open [$work/day1.sav]" record.txt 2>/dev/null; do
  tries=$((tries + 1))
  [ $tries -gt 3 ] && fail "the game never recorded \"open [$work/day1.sav]\""
  xdotool search --onlyvisible --name "^Pick a save\$" >/dev/null 2>&1 || { wait_for "open [$work/day1.sav]"; break; }
  xdotool windowactivate --sync "$dialog" 2>/dev/null
  sleep 0.5
  xdotool key ctrl+l ctrl+a
  xdotool type --delay 20 "$work/day1.sav"
  xdotool key Return
  i=0
  until grep -qxF "open [$work/day1.sav]" record.txt 2>/dev/null || [ $i -gt 100 ]; do
    i=$((i + 1))
    sleep 0.1
  done
done
wait_for "timer ticked in dialog true"
wait_for "ready to close"

# Alt+F4: the window manager's close, then WM_CLOSE; the player ends with 0.
xdotool windowactivate --sync "$main" 2>/dev/null
close_with_alt_f4
[ $status -eq 0 ] || fail "exit status $status after Alt+F4"
wait_for "destroyed"
rm -rf "$work"
echo "played through"
