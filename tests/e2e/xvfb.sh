# Sourced by the real-display tests: starts an Xvfb of its own on a free
# display number and stops it, with everything started under it, on exit.
# XVFB_SCREEN (WIDTHxHEIGHTxDEPTH) sets its screen, 1024x768x24 unless given.
# The program's settings go to a directory of the test's own.
. "$(dirname "${BASH_SOURCE[0]}")/wait.sh"
start_xvfb() {
  XDG_CONFIG_HOME=$(mktemp -d) && export XDG_CONFIG_HOME
  # The server picks the free number itself: choosing one here and starting it
  # after races with other tests doing the same.
  local numfile
  numfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp 3>"$numfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  if wait_until "Xvfb to name its display" xvfb_named "$numfile" && [ -s "$numfile" ]; then
    export DISPLAY=":$(head -n 1 "$numfile")"
    rm -f "$numfile"
    trap stop_xvfb EXIT
    return 0
  fi
  rm -f "$numfile"
  echo "could not start Xvfb" >&2
  return 1
}
# The server writes its number and a newline once it listens; a dead one never
# will, so waiting on ends at once.
xvfb_named() { [ "$(wc -l <"$1")" -ge 1 ] || ! kill -0 "$XVFB_PID" 2>/dev/null; }

# Starts openbox on the Xvfb and waits until it runs: a window mapped while
# the window manager is still starting may never be managed. It names itself
# on the root window first and lists its clients once it manages them.
# WM_PID is its pid.
start_openbox() {
  openbox --sm-disable >/dev/null 2>&1 &
  WM_PID=$!
  wait_until "openbox to manage the screen" openbox_runs
}
openbox_runs() {
  local root
  root=$(xprop -root _NET_SUPPORTING_WM_CHECK _NET_CLIENT_LIST)
  grep -q '_NET_SUPPORTING_WM_CHECK(WINDOW): window id' <<<"$root" && grep -q '_NET_CLIENT_LIST(WINDOW)' <<<"$root"
}

# Starts the program on an Xvfb of its own under openbox and waits for its
# strip: APP_PID is the program's pid, win its window. Exits when it cannot.
start_under_openbox() {
  start_xvfb || exit 1
  unset QT_QPA_PLATFORM
  start_openbox
  trap 'kill $WM_PID 2>/dev/null; stop_xvfb' EXIT
  "$1" >/dev/null 2>&1 &
  APP_PID=$!
  win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Velmora$' | head -1)
  [ -n "$win" ] || { echo "no window"; exit 1; }
}

stop_xvfb() {
  [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null || true
  case ${XDG_CONFIG_HOME:-} in /tmp/*) rm -rf "$XDG_CONFIG_HOME" ;; esac
}
