#!/usr/bin/env bash
# Both windows as a window manager (openbox) sees them: fixed sizes, and the
# About window opened from the menu as a frameless modal dialog of the strip,
# at its place and above a strip that stays on top.
# usage: about_window.sh path/to/velmora
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.sh"
app=$1
. "$here/checks.sh"

start_under_openbox "$app"

prop() { xprop -id "$1" "$2" 2>/dev/null; }
hex() { printf '0x%x' "$1"; }
# The visible windows of the program other than the strip: menus and the About window.
others() { xdotool search --onlyvisible --class velmora 2>/dev/null | grep -vx "$win"; }
about_window() {
  local w
  for w in $(others); do [ "$(prop "$w" WM_NAME)" = 'WM_NAME(STRING) = "Velmora"' ] && echo "$w"; done | head -1
}
# The order in which the window manager stacks its clients, bottom first.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'; }
above_in_stack() {  # above_in_stack UPPER LOWER
  local order; order=$(stacking)
  local upper lower i=0 w
  for w in $order; do
    [ "$((w))" = "$(($1))" ] && upper=$i
    [ "$((w))" = "$(($2))" ] && lower=$i
    i=$((i + 1))
  done
  [ -n "${upper:-}" ] && [ -n "${lower:-}" ] && [ "$upper" -gt "$lower" ] || { echo "  stacking: $order"; return 1; }
}
fixed_size() {  # fixed_size WINDOW WxH: minimum and maximum both that size
  local hints; hints=$(prop "$1" WM_NORMAL_HINTS)
  has "$hints" "program specified minimum size: ${2/x/ by }" && has "$hints" "program specified maximum size: ${2/x/ by }"
}
iconic() { prop "$win" WM_STATE | grep -q Iconic && echo yes || echo no; }
# The window manager has taken a window in once it tells what it allows.
managed() { has "$(prop "$1" _NET_WM_ALLOWED_ACTIONS)" _NET_WM_ACTION_; }
on_top() { has "$(prop "$win" _NET_WM_STATE)" _NET_WM_STATE_ABOVE; }
active() { has "$(xprop -root _NET_ACTIVE_WINDOW)" "window id # $(hex "$1")"; }
about_shown() { about=$(about_window); [ -n "$about" ] && managed "$about"; }
menu_open() { [ -n "$(others)" ]; }
back_to_strip() { [ -z "$(about_window)" ] && active "$win"; }

wait_until "openbox to manage the strip" managed "$win"

check "the strip's size is fixed" fixed_size "$win" 532x99
actions=$(prop "$win" _NET_WM_ALLOWED_ACTIONS)
check "the window manager offers no resize" lacks "$actions" _NET_WM_ACTION_RESIZE
check "the window manager offers no maximise" lacks "$actions" _NET_WM_ACTION_MAXIMIZE
check "the strip is one X window: no control of its own is native" \
  is "$(xwininfo -tree -id "$win" | awk '/children/{print $1}')" "0"

read -r x y _ _ <<<"$(geometry "$win")"
xdotool mousemove $((x + 477)) $((y + 13)) click 1   # the pin
wait_until "the strip on top" on_top
check "the strip is on top" has "$(prop "$win" _NET_WM_STATE)" _NET_WM_STATE_ABOVE

# From the keyboard: the menu key, then up past "Выход" to "О программе".
xdotool mousemove $((x + 100)) $((y + 45)) click 1   # the entry price field
# The keys go where the window manager has put the focus.
wait_until "the strip to be the active window" active "$win"
xdotool key Menu
wait_until "the menu to open" menu_open
xdotool key Up Up Return
wait_until "the About window, managed" about_shown
about=$(about_window)
[ -n "$about" ] || { echo "FAILED: no About window"; others | while read -r w; do xprop -id "$w" WM_NAME; done; exit 1; }

check "it is transient for the strip" has "$(prop "$about" WM_TRANSIENT_FOR)" "window id # $(hex "$win")"
check "it is a dialog, so it has no taskbar entry of its own" \
  has "$(prop "$about" _NET_WM_WINDOW_TYPE)" _NET_WM_WINDOW_TYPE_DIALOG
check "it is modal" has "$(prop "$about" _NET_WM_STATE)" _NET_WM_STATE_MODAL
check "it has no frame" is "$(prop "$about" _NET_FRAME_EXTENTS)" "_NET_FRAME_EXTENTS(CARDINAL) = 0, 0, 0, 0"
check "it opens centred over the strip" is "$(geometry "$about")" "$((x + 60)) $((y + 1)) 411 97"
check "its size is fixed" fixed_size "$about" 411x97
check "it lies above the strip that stays on top" above_in_stack "$about" "$win"
check "showing it made no control of the strip native" \
  is "$(xwininfo -tree -id "$win" | awk '/children/{print $1}')" "0"

xdotool mousemove $((x + 497)) $((y + 13)) click 1   # the bar, outside the About window
sleep 0.4   # on purpose: time for a minimise that must not come
check "the strip takes no click while the About window is shown" is "$(iconic)" "no"

read -r ax ay _ _ <<<"$(geometry "$about")"
xdotool mousemove $((ax + 30)) $((ay + 50)) click 1
wait_until "the About window to close and the strip to be active again" back_to_strip
check "a click closes it" is "$(about_window)" ""
check "the strip is on top again" has "$(prop "$win" _NET_WM_STATE)" _NET_WM_STATE_ABOVE
check "the strip is the active window again" \
  has "$(xprop -root _NET_ACTIVE_WINDOW)" "window id # $(hex "$win")"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
