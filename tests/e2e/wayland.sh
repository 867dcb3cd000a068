#!/usr/bin/env bash
# Start-up on a Wayland session, under Weston's headless compositor: without
# DISPLAY the program runs natively on Wayland and says once on standard error
# what the compositor does not allow; with XWayland it keeps to X11 and says
# nothing. Each run is ended by pressing the cross through the accessibility bus.
# usage: wayland.sh path/to/velmora
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../a11y/session.sh"
private_session "$0" "$@"
app=$1
. "$here/checks.sh"
command -v weston >/dev/null || { echo "missing weston: run scripts/setup.sh" >&2; exit 1; }

scratch=$(mktemp -d /tmp/velmora-wayland.XXXXXX)
WESTON_PID= APP_PID=
cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
  [ -n "$WESTON_PID" ] && kill "$WESTON_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
unset DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=C.UTF-8 LANG=C.UTF-8
# The full unwind lets a leak inside a GL driver that is unloaded before exit
# still be traced to the Qt frame that the suppressions name.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/wayland-lsan.supp"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"

# usage: start_weston NAME [weston options]; sets WAYLAND_DISPLAY
start_weston() {
  local socket="velmora-$1"
  shift
  weston --backend=headless-backend.so --socket="$socket" --idle-time=0 "$@" \
    >"$scratch/weston.log" 2>&1 &
  WESTON_PID=$!
  # A weston that died will not make its socket: the wait ends at once.
  wait_until "weston's socket $socket" weston_ready "$XDG_RUNTIME_DIR/$socket"
  [ -S "$XDG_RUNTIME_DIR/$socket" ] && { export WAYLAND_DISPLAY=$socket; return 0; }
  cat "$scratch/weston.log"
  echo "could not start weston" >&2
  return 1
}

weston_ready() { [ -S "$1" ] || gone "$WESTON_PID"; }

stop_weston() {
  kill "$WESTON_PID" 2>/dev/null
  wait "$WESTON_PID" 2>/dev/null
  WESTON_PID=
}

# The platform plugin the running program has loaded.
platform_of() {
  wait_until "a platform plugin loaded by $1" platform_loaded "$1"
  echo "${loaded:-none}"
}
# Sets loaded to the plugin's name once there is one; a program that has ended
# will load none.
platform_loaded() {
  local maps
  loaded=
  maps=$(cat "/proc/$1/maps" 2>/dev/null)
  grep -q 'platforms/libqwayland' <<<"$maps" && loaded=wayland
  grep -q 'platforms/libqxcb' <<<"$maps" && loaded=xcb
  [ -n "$loaded" ] || gone "$1"
}

# usage: run_app MODE; runs the program, lets the bus test close it, sets STATUS
run_app() {
  "$app" 2>"$scratch/stderr" &
  APP_PID=$!
  PLATFORM=$(platform_of "$APP_PID")
  /usr/bin/python3 "$here/../a11y/bus_test.py" "$1" "$APP_PID" | sed 's/^/  bus: /'
  WAIT_SECONDS=30 wait_until "the program to end" gone "$APP_PID"
  kill -0 "$APP_PID" 2>/dev/null && kill "$APP_PID"
  wait "$APP_PID"
  STATUS=$?
  APP_PID=
}

lines_of() { grep -c "$1" "$scratch/stderr"; }

start_weston native || exit 1
run_app wayland
check "without DISPLAY the Wayland platform is chosen" is "$PLATFORM" "wayland"
check "one line on standard error says what Wayland does not allow" \
  is "$(lines_of '^velmora: .*Wayland')" "1"
sed 's/^/  stderr: /' "$scratch/stderr"
check "the cross ends it cleanly" is "$STATUS" "0"
stop_weston

# Weston binds XWayland's socket in /tmp/.X11-unix but, unlike an X server,
# does not make the folder: on a machine where no X server has run yet it
# would crash.
[ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
start_weston xwayland --xwayland || exit 1
xwayland_display() { sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$scratch/weston.log" | head -1; }
xwayland_listens() { [ -n "$(xwayland_display)" ]; }
wait_until "XWayland's display in weston's log" xwayland_listens
x=$(xwayland_display)
check "weston offers XWayland headless" test -n "$x"
if [ -n "$x" ]; then
  export DISPLAY=$x
  run_app xwayland
  unset DISPLAY
  check "with XWayland present X11 is kept" is "$PLATFORM" "xcb"
  check "and nothing is said about Wayland" is "$(lines_of 'Wayland')" "0"
  sed 's/^/  stderr: /' "$scratch/stderr"
  check "the cross ends it cleanly" is "$STATUS" "0"
fi
stop_weston

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
