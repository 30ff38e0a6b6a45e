#!/bin/sh
# Plays the demo with tests/player/demo_saves/walkthrough.txt: saving on a
# full disk keeps the earlier save byte for byte, and a save found only in
# its backup loads.
#
#   demo_saves.sh KESTRO_RUN DEMO_DIR WORK_DIR
set -u
runner=$1 demo=$2 work=$3
here=$(dirname "$0")

save() {
  printf "The Keeper's Light, saved game 1\nplace=door\nminutes=3\nkeeper=%s\nhas_key=false\ndoor_open=true\nlit_at=\n" "$1"
}

rm -rf "$work"
mkdir -p "$work"
cp -R "$demo"/. "$work"/
save Earlier >"$work/earlier.sav"
cp "$work/earlier.sav" "$work/earlier.expected"
ln -s /dev/full "$work/earlier.sav.new"
save Backup >"$work/lost.sav.bak"

"$runner" --walkthrough "$here/demo_saves/walkthrough.txt" "$work" >"$work/stdout.txt" 2>"$work/stderr.txt"
status=$?
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
[ "$status" -eq 0 ] || fail "kestro-run ended with status $status"
cmp -s "$work/earlier.sav" "$work/earlier.expected" || fail "earlier.sav changed"
[ -L "$work/earlier.sav.new" ] && fail "the failed save's temporary file is left"
[ -e "$work/earlier.sav.bak" ] && fail "the failed save left a backup"
[ -f "$work/fresh.sav" ] || fail "fresh.sav was not saved"
grep -q "^keeper=Backup$" "$work/fresh.sav" 2>/dev/null || fail "fresh.sav does not hold the game"
[ -e "$work/fresh.sav.new" ] || [ -e "$work/fresh.sav.bak" ] && fail "a file is left beside fresh.sav"
if [ "$failed" -ne 0 ]; then
  echo "--- kestro-run output"
  cat "$work/stdout.txt"
  echo "--- standard error"
  cat "$work/stderr.txt"
fi
exit "$failed"
