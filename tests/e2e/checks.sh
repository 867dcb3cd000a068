# Sourced by the real-display tests: named checks, counted for the closing
# "N passed, N failed" line; a failed one says what it got.
passed=0 failed=0
check() {  # check NAME COMMAND...
  if "${@:2}"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $1"; fi
}
is() { [ "$1" = "$2" ] || { echo "  got '$1', want '$2'"; return 1; }; }
has() { grep -q -- "$2" <<<"$1" || { echo "  no '$2' in '$1'"; return 1; }; }
lacks() { ! grep -q -- "$2" <<<"$1" || { echo "  '$2' in '$1'"; return 1; }; }
# geometry WINDOW_ID: "x y width height" of the window on the screen.
geometry() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'; }


# start_app: the program under test ($app, its output in $log) with no window
# manager: APP_PID, win once its strip is mapped and focused, and wx wy its
# place. A prefix such as LC_ALL=... start_app reaches the program.
start_app() {
  "$app" >"$log" 2>&1 &
  APP_PID=$!
  win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Velmora$' | head -1)
  [ -n "$win" ] || { echo "no window"; cat "$log"; exit 1; }
  xdotool windowfocus --sync "$win"
  read -r wx wy < <(xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
}
# The waits, for the scripts that source only this file.
. "$(dirname "${BASH_SOURCE[0]}")/wait.sh"
