#!/bin/sh
# command_line.sh KESTRO_RUN GAME_DIR: kestro-run's options, each case a
# command line, the exit status it must give, and a text that its standard
# output or standard error must hold.
set -u
runner=$1 game=$2
failed=0
check() {  # STATUS TEXT ARG...
  want=$1 text=$2
  shift 2
  "$runner" "$@" >out.txt 2>&1 </dev/null
  got=$?
  if [ "$got" != "$want" ] || ! grep -qF -- "$text" out.txt; then
    echo "FAIL: kestro-run $*: status $got (expected $want), output:"
    cat out.txt
    failed=1
  fi
}
check 0 "usage: kestro-run [OPTION...] GAME_DIR [ARG...]" --help
check 0 "  expect TEXT" --help
check 0 "Exit status: 0" --screen 800x600 --help
check 0 "kestro-run 2." --version
check 64 "unknown option --bogus; kestro-run --help lists the options" --bogus "$game"
check 64 "unknown option -h;" -h
check 64 "--walkthrough needs a value" --walkthrough
check 64 "no folder no-such-folder for --shots" --shots no-such-folder "$game"
check 64 "no game folder given" --trace
rm -f out.txt
exit $failed
