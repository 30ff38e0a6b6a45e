#!/bin/sh
# Plays one fixture game through kestro-run and checks what it left behind.
#
#   run_game.sh KESTRO_RUN FIXTURE_DIR WORK_DIR STATUS [OPTION...] -- [ARG...]
#
# The fixture folder is copied to WORK_DIR and played there, so the game's
# record.txt lands in WORK_DIR. OPTIONs go to kestro-run before the game
# folder, ARGs after it. Files of the fixture that are checked:
#   walkthrough.txt        the steps to play, when present
#   expected-record.txt    record.txt as the game must leave it
#   expected-stderr.txt    texts that standard error must hold, one a line;
#                          a game that ends before its walkthrough does
#                          must say so here
#   expected-output.txt    texts that kestro-run's output must hold, one a line
#   unexpected-output.txt  texts that its output must not hold, one a line
set -u
runner=$1 fixture=$2 work=$3 status=$4
shift 4
options=
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  options="$options $1"
  shift
done
[ $# -gt 0 ] && shift

rm -rf "$work"
mkdir -p "$work"
cp -R "$fixture"/. "$work"/
walkthrough=
[ -f "$work/walkthrough.txt" ] && walkthrough="--walkthrough $work/walkthrough.txt"

# shellcheck disable=SC2086
"$runner" $options $walkthrough "$work" "$@" >"$work/stdout.txt" 2>"$work/stderr.txt"
got=$?
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

[ "$got" = "$status" ] || fail "exit status $got, expected $status"
if [ -f "$fixture/expected-record.txt" ]; then
  if [ -f "$work/record.txt" ]; then
    diff -u "$fixture/expected-record.txt" "$work/record.txt" || fail "record.txt differs"
  else
    fail "the game wrote no record.txt"
  fi
fi
check_lines() {  # FILE TARGET MUST(yes|no)
  [ -f "$1" ] || return 0
  while IFS= read -r text || [ -n "$text" ]; do
    [ -n "$text" ] || continue
    if grep -qF -- "$text" "$2"; then
      [ "$3" = yes ] || fail "$(basename "$2") holds \"$text\""
    else
      [ "$3" = no ] || fail "$(basename "$2") lacks \"$text\""
    fi
  done <"$1"
}
check_lines "$fixture/expected-stderr.txt" "$work/stderr.txt" yes
# Steps left unplayed are steps left untested.
if grep -q "the game ended before walkthrough line" "$work/stderr.txt" &&
   ! grep -qs "the game ended before walkthrough line" "$fixture/expected-stderr.txt"; then
  fail "the game ended before its walkthrough did"
fi
# A sanitizer's report ends the process with status 1, the same status as a
# script error, so the status alone cannot tell them apart.
if grep -qE "ERROR: AddressSanitizer|runtime error:" "$work/stderr.txt"; then
  fail "a sanitizer reported an error"
fi
check_lines "$fixture/expected-output.txt" "$work/stdout.txt" yes
check_lines "$fixture/unexpected-output.txt" "$work/stdout.txt" no

if [ "$failed" != 0 ]; then
  echo "--- standard output"
  cat "$work/stdout.txt"
  echo "--- standard error"
  cat "$work/stderr.txt"
  exit 1
fi
