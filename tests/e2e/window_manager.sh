#!/usr/bin/env bash
# The main window under a window manager (openbox): the system move, stay on
# top and minimise as the desktop sees them.
# usage: window_manager.sh path/to/velmora
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.sh"
app=$1
. "$here/checks.sh"

start_under_openbox "$app"

above() { xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE && echo on || echo off; }
iconic() { xprop -id "$win" WM_STATE | grep -q Iconic && echo yes || echo no; }
# Two clicks at one spot closer than the double-click interval are a double
# click, which the glyph buttons ignore. A move away in between would undo it,
# but Qt may fold that move into the next one on a loaded machine.
click_at() {
  # On purpose: longer than Qt's double-click interval (400 ms).
  sleep 0.5
  read -r x y _ _ <<<"$(geometry "$win")"
  xdotool mousemove $((x + $1)) $((y + $2)) click 1
}
at() { [ "$(geometry "$win")" = "$1" ]; }
# state ABOVE ICONIC: both as given.
state() { [ "$(above)" = "$1" ] && [ "$(iconic)" = "$2" ]; }
# restored ABOVE GEOMETRY: shown again, on top or not, at that place.
restored() { state "$1" no && at "$2"; }
# openbox shows its move cursor while it holds the pointer for a move.
moving() { [ "$(/usr/bin/python3 "$here/cursor.py")" = fleur ]; }
not_moving() { ! moving; }

wait_until "the strip placed at 220,266" at "220 266 532 99"
check "placed at 220,266 with 532x99 under a window manager" is "$(geometry "$win")" "220 266 532 99"

read -r x y _ _ <<<"$(geometry "$win")"
xdotool mousemove $((x + 300)) $((y + 10)) mousedown 1
# The pointer moves only once openbox holds it: the program asks for the move
# from where the pointer is when it reads the press.
wait_until "openbox to take the system move" moving
for step in 1 2 3 4 5; do xdotool mousemove $((x + 300 + step * 8)) $((y + 10 + step * 6)); done
wait_until "the strip moved by 40,30" at "$((x + 40)) $((y + 30)) 532 99"
xdotool mouseup 1
# Until openbox lets go of the pointer, it would take the next click.
wait_until "openbox to end the move" not_moving
check "the title strip drags the window by the delta" is "$(geometry "$win")" "$((x + 40)) $((y + 30)) 532 99"

check "stay-on-top is off at start" is "$(above)" "off"
click_at 477 13
wait_until "the strip on top" state on no
check "the pin puts the window on top" is "$(above)" "on"
before=$(geometry "$win")
click_at 477 13
wait_until "the strip off the top" state off no
check "a second click takes it off again" is "$(above)" "off"
check "stay-on-top keeps place and size" is "$(geometry "$win")" "$before"

click_at 497 13
wait_until "the strip minimised" state off yes
check "the bar minimises the window" is "$(iconic)" "yes"
xdotool windowactivate "$win" 2>/dev/null
wait_until "the strip restored at its place" restored off "$before"
check "restoring brings it back" is "$(iconic)" "no"
check "restored at its place" is "$(geometry "$win")" "$before"

click_at 477 13
wait_until "the strip on top again" state on no
check "the pin puts it on top again" is "$(above)" "on"
click_at 497 13
wait_until "the strip minimised while on top" state on yes
check "minimised while on top" is "$(iconic)" "yes"
xdotool windowactivate "$win" 2>/dev/null
wait_until "the strip restored on top at its place" restored on "$before"
check "restored, it is on top still" is "$(above)" "on"
check "restored on top at its place" is "$(geometry "$win")" "$before"

click_at 517 13
# A sanitizer build takes a while to check for leaks on its way out.
WAIT_SECONDS=30 wait_until "the program to end" gone "$APP_PID"
check "the cross ends the program" bash -c "! kill -0 $APP_PID 2>/dev/null"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
