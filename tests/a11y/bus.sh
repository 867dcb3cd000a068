#!/usr/bin/env bash
# The main window through the accessibility bus, as a screen reader sees and
# drives it: on an Xvfb of its own, first under a window manager (openbox)
# for the whole workflow, then without one, where the pin must say that it
# cannot keep the window on top.
# usage: bus.sh path/to/velmora
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/session.sh"
private_session "$0" "$@"
. "$here/../e2e/xvfb.sh"
app=$1
status=0

# The program must end by itself once the bus has pressed its cross.
reap() {
  local code
  WAIT_SECONDS=30 wait_until "the program to end" gone "$APP_PID"
  if kill -0 "$APP_PID" 2>/dev/null; then
    echo "FAILED: the program is still running"
    kill "$APP_PID"
    status=1
  fi
  wait "$APP_PID"
  code=$?
  [ "$code" -eq 0 ] || { echo "FAILED: the program ended with status $code"; status=1; }
  APP_PID=
}

start_xvfb || exit 1
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=C.UTF-8 LANG=C.UTF-8

start_openbox
trap 'kill $WM_PID 2>/dev/null; stop_xvfb' EXIT
"$app" >/dev/null 2>&1 &
APP_PID=$!
/usr/bin/python3 "$here/bus_test.py" full "$APP_PID" || status=1
reap

kill "$WM_PID" 2>/dev/null
wait "$WM_PID" 2>/dev/null
"$app" >/dev/null 2>&1 &
APP_PID=$!
/usr/bin/python3 "$here/bus_test.py" no-wm "$APP_PID" || status=1
reap
exit $status
