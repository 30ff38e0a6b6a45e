# Sourced by the scripts that play a fixture game in a real window on the
# display that desktop.sh started. start_game sets work and player.

# start_game KESTRO GAME_DIR: a copy of the game in a scratch folder, with
# the player beside its script, started in the background.
start_game() {
  work=$(mktemp -d)
  cp -r "$2"/. "$work"/
  ln -s "$1" "$work/kestro"
  cd "$work" || exit 1
  ./kestro >player.log 2>&1 &
  player=$!
}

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

# wait_for LINE: until the game has recorded LINE (30 s at most: CI runs
# this beside the rest of the suite, on a loaded machine).
wait_for() {
  i=0
  until grep -qxF "$1" record.txt 2>/dev/null; do
    i=$((i + 1))
    [ $i -gt 300 ] && fail "the game never recorded \"$1\""
    kill -0 $player 2>/dev/null || fail "the player ended before recording \"$1\""
    sleep 0.1
  done
}

# window_named NAME: the X window of that title, once it is shown (30 s at
# most). Asked again and again: a search fails at once when a window it
# looks at goes away meanwhile, as the player's and GTK's windows do.
window_named() {
  tries=0
  while [ $tries -lt 60 ]; do
    found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$found" ] && { echo "$found"; return; }
    tries=$((tries + 1))
    sleep 0.5
  done
}

# close_with_alt_f4: the window manager's close, then WM_CLOSE; waits for
# the player to end (10 s at most) and leaves its status in status.
close_with_alt_f4() {
  xdotool key alt+F4
  i=0
  while kill -0 $player 2>/dev/null; do
    i=$((i + 1))
    [ $i -gt 100 ] && fail "the player did not end after Alt+F4"
    sleep 0.1
  done
  wait $player
  status=$?
}
