#!/usr/bin/env bash
# The main window under a real X server and real X input.
# usage: main_window.sh path/to/velmora
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.sh"
app=$1
. "$here/checks.sh"

start_xvfb || exit 1
unset QT_QPA_PLATFORM
log=/tmp/velmora-e2e.$$.log
start_app

menus_open() { xdotool search --onlyvisible --class velmora 2>/dev/null | grep -vx "$win" | wc -l; }
menus_are() { [ "$(menus_open)" = "$1" ]; }
at() { [ "$(geometry "$win")" = "$1" ]; }

wait_until "the strip at 220,266" at "220 266 532 99"
check "starts at 220,266 with 532x99" is "$(geometry "$win")" "220 266 532 99"

drag() {  # drag FROM_X FROM_Y DX DY (window coordinates)
  local g x y
  g=$(geometry "$win"); x=$(echo "$g" | cut -d' ' -f1); y=$(echo "$g" | cut -d' ' -f2)
  xdotool mousemove $((x + $1)) $((y + $2)) mousedown 1 \
    mousemove $((x + $1 + $3 / 2)) $((y + $2 + $4 / 2)) mousemove $((x + $1 + $3)) $((y + $2 + $4)) mouseup 1
}

drag 300 10 40 30
wait_until "the strip moved to 260,296" at "260 296 532 99"
check "drag from the title strip moves by the delta" is "$(geometry "$win")" "260 296 532 99"
drag 3 60 -20 -10
wait_until "the strip moved to 240,286" at "240 286 532 99"
check "drag from the left margin moves by the delta" is "$(geometry "$win")" "240 286 532 99"
drag 100 45 50 50     # on the entry price field
sleep 0.3             # on purpose: time for a move that must not come
check "drag from a field does not move" is "$(geometry "$win")" "240 286 532 99"
drag 210 30 50 50     # on a block, between its controls
sleep 0.3             # on purpose: time for a move that must not come
check "drag from a block does not move" is "$(geometry "$win")" "240 286 532 99"

read -r wx wy _ _ <<<"$(geometry "$win")"
xdotool mousemove $((wx + 300)) $((wy + 10)) mousedown 3
wait_until "the menu to open on the press" menus_are 1
check "right press on the title strip opens the menu before the release" is "$(menus_open)" "1"
xdotool mouseup 3 key Escape
wait_until "the menu to close" menus_are 0
check "the menu closes" is "$(menus_open)" "0"

# Right click on the entry price field: the menu on release, the field focused.
xdotool mousemove $((wx + 100)) $((wy + 45)) mousedown 3
sleep 0.3   # on purpose: time for a menu that must not open before the release
check "right press on a field opens nothing yet" is "$(menus_open)" "0"
xdotool mouseup 3
wait_until "the menu to open on the release" menus_are 1
check "right release on a field opens the menu" is "$(menus_open)" "1"
xdotool key Escape
wait_until "the menu to close" menus_are 0
xdotool type --delay 50 "100"
xdotool mousemove $((wx + 6 + 154 + 30)) $((wy + 23 + 2 + 26 + 9)) click 1   # calc_button
# The long level button now shows a caption: dark ink where it was blank.
long_level_ink() {
  import -window root -crop 85x18+$((wx + 6 + 229 + 26))+$((wy + 23 + 2 + 11)) /tmp/velmora-e2e.$$.png 2>/dev/null
  ink=$(convert /tmp/velmora-e2e.$$.png -colorspace Gray -threshold 50% -format '%[fx:int((1-mean)*w*h)]' info: 2>/dev/null)
  [ "${ink:-0}" -gt 20 ]
}
wait_until "a caption on the long level button" long_level_ink
check "the typed price went to the focused field and gave a level" test "${ink:-0}" -gt 20
rm -f /tmp/velmora-e2e.$$.png

# The menu key itself, not only Shift+F10: the menu at the window's top-left corner.
menu() { xdotool search --onlyvisible --class velmora 2>/dev/null | grep -vx "$win" | head -1; }
corner() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'; }
xdotool key Menu
wait_until "the menu key's menu" menus_are 1
check "the menu key opens the menu" is "$(menus_open)" "1"
check "the menu key's menu opens at the window's top-left corner" is "$(corner "$(menu)")" "$wx $wy"
xdotool key Escape
wait_until "the menu to close" menus_are 0

# Over a glyph button the menu waits for the release.
xdotool mousemove $((wx + 131)) $((wy + 13)) mousedown 3   # switch_button
sleep 0.3   # on purpose: time for a menu that must not open before the release
check "right press on a glyph button opens nothing yet" is "$(menus_open)" "0"
xdotool mouseup 3
wait_until "the menu to open on the release" menus_are 1
check "right release on a glyph button opens the menu" is "$(menus_open)" "1"
check "the menu opens at the pointer" is "$(corner "$(menu)")" "$((wx + 131)) $((wy + 13))"
xdotool key Escape
wait_until "the menu to close" menus_are 0

# Press on the title strip, drag onto the last item ("Выход"), release: chosen.
xdotool mousemove $((wx + 300)) $((wy + 10)) mousedown 3
wait_until "the menu to open on the press" menus_are 1
read -r mx my mw mh <<<"$(geometry "$(menu)")"
for step in 1 2 3 4; do
  xdotool mousemove $((mx + mw / 2)) $((my + (mh - 8) * step / 4))
done
sleep 0.3   # on purpose: time for an end that must not come before the release
check "the program still runs while the button is held over the item" kill -0 "$APP_PID"
xdotool mouseup 3
# A sanitizer build takes a while to check for leaks on its way out.
WAIT_SECONDS=30 wait_until "the program to end" gone "$APP_PID"
[ "$(menus_open)" = 0 ] || echo "  the menu is still open"
check "releasing over \"Выход\" chooses it: the program ends" bash -c "! kill -0 $APP_PID 2>/dev/null"
rm -f /tmp/velmora-e2e.$$.log

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
