#!/bin/sh
# desktop.sh [--no-window-manager] COMMAND...: runs COMMAND on a fresh
# virtual X screen of 1920x1080 with openbox managing its windows, as on a
# desktop (without a window manager no window is ever activated), or with
# no window manager at all. Exits with COMMAND's status, or 77 (skipped)
# when the tools it needs are not installed.
if [ -z "$KESTRO_DESKTOP" ]; then
  for tool in xvfb-run xauth openbox xprop xdotool; do
    if ! command -v $tool >/dev/null; then
      echo "skipped: $tool is not installed"
      exit 77
    fi
  done
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" env KESTRO_DESKTOP=1 "$0" "$@"
fi
# No session bus here: GTK keeps its settings in memory.
export GSETTINGS_BACKEND=memory
if [ "$1" = "--no-window-manager" ]; then
  shift
  exec "$@"
fi
# openbox announces itself on the root window once it manages the screen
# (60 s at most: a loaded machine may take more than a few). One that ends
# before it does is started again, twice at most; its output is shown when
# it never comes.
log=$(mktemp)
starts=0
i=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  if [ $starts -eq 0 ] || ! kill -0 $wm 2>/dev/null; then
    if [ $starts -ge 3 ]; then
      echo "desktop.sh: openbox ended $starts times without starting:" >&2
      cat "$log" >&2
      exit 1
    fi
    openbox --sm-disable >>"$log" 2>&1 &
    wm=$!
    starts=$((starts + 1))
  fi
  i=$((i + 1))
  if [ $i -gt 1200 ]; then
    echo "desktop.sh: openbox did not start:" >&2
    cat "$log" >&2
    exit 1
  fi
  sleep 0.05
done
rm -f "$log"
"$@"
status=$?
kill $wm 2>/dev/null
wait $wm 2>/dev/null
exit $status
