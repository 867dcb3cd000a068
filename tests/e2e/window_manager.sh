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
sleep 0.5

above() { xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE && echo on || echo off; }
iconic() { xprop -id "$win" WM_STATE | grep -q Iconic && echo yes || echo no; }
click_at() { read -r x y _ _ <<<"$(geometry "$win")"; xdotool mousemove $((x + $1)) $((y + $2)) click 1; sleep 0.4; }

check "placed at 220,266 with 532x99 under a window manager" is "$(geometry "$win")" "220 266 532 99"

read -r x y _ _ <<<"$(geometry "$win")"
xdotool mousemove $((x + 300)) $((y + 10)) mousedown 1
sleep 0.2
for step in 1 2 3 4 5; do xdotool mousemove $((x + 300 + step * 8)) $((y + 10 + step * 6)); sleep 0.05; done
xdotool mouseup 1
sleep 0.4
check "the title strip drags the window by the delta" is "$(geometry "$win")" "$((x + 40)) $((y + 30)) 532 99"

check "stay-on-top is off at start" is "$(above)" "off"
click_at 477 13
check "the pin puts the window on top" is "$(above)" "on"
before=$(geometry "$win")
click_at 477 13
check "a second click takes it off again" is "$(above)" "off"
check "stay-on-top keeps place and size" is "$(geometry "$win")" "$before"

click_at 497 13
check "the bar minimises the window" is "$(iconic)" "yes"
xdotool windowactivate "$win" 2>/dev/null; sleep 0.5
check "restoring brings it back" is "$(iconic)" "no"
check "restored at its place" is "$(geometry "$win")" "$before"

click_at 477 13
check "the pin puts it on top again" is "$(above)" "on"
click_at 497 13
check "minimised while on top" is "$(iconic)" "yes"
xdotool windowactivate "$win" 2>/dev/null; sleep 0.5
check "restored, it is on top still" is "$(above)" "on"
check "restored on top at its place" is "$(geometry "$win")" "$before"

click_at 517 13
# A sanitizer build takes a while to check for leaks on its way out.
for _ in $(seq 1 50); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
check "the cross ends the program" bash -c "! kill -0 $APP_PID 2>/dev/null"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
