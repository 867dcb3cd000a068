#!/usr/bin/env bash
# A display that cannot be opened is answered in one line with status 1, as a
# missing one is, not with the toolkit's abort.
# usage: dead_display.sh path/to/velmora
set -uo pipefail
app=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/checks.sh"

# A display number with no server behind it: no lock file and no socket.
dead=
for n in $(seq 4000 4100); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { dead=":$n"; break; }
done
err=$(mktemp) out=$(mktemp)
trap 'rm -f "$err" "$out"' EXIT

while IFS='|' read -r what display; do
  env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE DISPLAY="$display" \
    timeout 20 "$app" </dev/null >"$out" 2>"$err"
  status=$?
  check "$what: status 1" is "$status" "1"
  check "$what: one line on standard error" is "$(wc -l <"$err")" "1"
  check "$what: the line names the program and the display" \
    grep -q "^velmora: .*$display" "$err"
  check "$what: nothing on standard output" is "$(wc -c <"$out")" "0"
  [ "$(wc -l <"$err")" = 1 ] || cat "$err"
done <<TABLE
no server at $dead|$dead
nonsense for a display|no such display!
no display at all|
TABLE

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
