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

# wait_until WHAT COMMAND...: runs COMMAND until it succeeds, every tenth of a
# second; after WAIT_SECONDS (15 unless given) it says on standard error what
# it awaited and fails. A generous deadline costs nothing when the condition
# comes true early, and a loaded machine is slow, not wrong.
wait_until() {
  local what=$1 limit=${WAIT_SECONDS:-15} start=${EPOCHREALTIME/./}
  shift
  until "$@" >/dev/null 2>&1; do
    if (((${EPOCHREALTIME/./} - start) / 1000000 >= limit)); then
      echo "  waited ${limit} s in vain for $what" >&2
      return 1
    fi
    sleep 0.1
  done
}
# gone PID: the process has ended.
gone() { ! kill -0 "$1" 2>/dev/null; }
