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
"$app" >/tmp/velmora-e2e.$$.log 2>&1 &
APP_PID=$!
win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Velmora$' | head -1)
[ -n "$win" ] || { echo "no window"; cat /tmp/velmora-e2e.$$.log; exit 1; }
sleep 0.5

menus_open() { xdotool search --onlyvisible --class velmora 2>/dev/null | grep -vx "$win" | wc -l; }
at() { geometry "$win" | awk -v want="$1" '{print ($1" "$2" "$3" "$4 == want) ? "yes" : "no"}'; }

check "starts at 220,266 with 532x99" is "$(geometry "$win")" "220 266 532 99"

drag() {  # drag FROM_X FROM_Y DX DY (window coordinates)
  local g x y
  g=$(geometry "$win"); x=$(echo "$g" | cut -d' ' -f1); y=$(echo "$g" | cut -d' ' -f2)
  xdotool mousemove $((x + $1)) $((y + $2)) mousedown 1
  sleep 0.1
  xdotool mousemove $((x + $1 + $3 / 2)) $((y + $2 + $4 / 2))
  sleep 0.1
  xdotool mousemove $((x + $1 + $3)) $((y + $2 + $4))
  sleep 0.1
  xdotool mouseup 1
  sleep 0.2
}

drag 300 10 40 30
check "drag from the title strip moves by the delta" is "$(geometry "$win")" "260 296 532 99"
drag 3 60 -20 -10
check "drag from the left margin moves by the delta" is "$(geometry "$win")" "240 286 532 99"
drag 100 45 50 50     # on the entry price field
check "drag from a field does not move" is "$(geometry "$win")" "240 286 532 99"
drag 210 30 50 50     # on a block, between its controls
check "drag from a block does not move" is "$(geometry "$win")" "240 286 532 99"

read -r wx wy _ _ <<<"$(geometry "$win")"
xdotool mousemove $((wx + 300)) $((wy + 10)) mousedown 3
sleep 0.3
check "right press on the title strip opens the menu before the release" is "$(menus_open)" "1"
xdotool mouseup 3 key Escape
sleep 0.3
check "the menu closes" is "$(menus_open)" "0"

# Right click on the entry price field: the menu on release, the field focused.
xdotool mousemove $((wx + 100)) $((wy + 45)) mousedown 3
sleep 0.3
check "right press on a field opens nothing yet" is "$(menus_open)" "0"
xdotool mouseup 3
sleep 0.3
check "right release on a field opens the menu" is "$(menus_open)" "1"
xdotool key Escape
sleep 0.2
xdotool type --delay 50 "100"
xdotool mousemove $((wx + 6 + 154 + 30)) $((wy + 23 + 2 + 26 + 9)) click 1   # calc_button
sleep 0.3
# The long level button now shows a caption: dark ink where it was blank.
import -window root -crop 85x18+$((wx + 6 + 229 + 26))+$((wy + 23 + 2 + 11)) /tmp/velmora-e2e.$$.png 2>/dev/null
ink=$(convert /tmp/velmora-e2e.$$.png -colorspace Gray -threshold 50% -format '%[fx:int((1-mean)*w*h)]' info: 2>/dev/null)
check "the typed price went to the focused field and gave a level" test "${ink:-0}" -gt 20
rm -f /tmp/velmora-e2e.$$.png

# The menu key itself, not only Shift+F10: the menu at the window's top-left corner.
menu() { xdotool search --onlyvisible --class velmora 2>/dev/null | grep -vx "$win" | head -1; }
corner() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'; }
# Waits, up to 3 s, for that many menus to be open.
menus_settle() { for _ in $(seq 1 30); do [ "$(menus_open)" = "$1" ] && return; sleep 0.1; done; }
xdotool key Menu
menus_settle 1
check "the menu key opens the menu" is "$(menus_open)" "1"
check "the menu key's menu opens at the window's top-left corner" is "$(corner "$(menu)")" "$wx $wy"
xdotool key Escape
menus_settle 0

# Over a glyph button the menu waits for the release.
xdotool mousemove $((wx + 131)) $((wy + 13)) mousedown 3   # switch_button
sleep 0.3
check "right press on a glyph button opens nothing yet" is "$(menus_open)" "0"
xdotool mouseup 3
menus_settle 1
check "right release on a glyph button opens the menu" is "$(menus_open)" "1"
check "the menu opens at the pointer" is "$(corner "$(menu)")" "$((wx + 131)) $((wy + 13))"
xdotool key Escape
menus_settle 0

# Press on the title strip, drag onto the last item ("Выход"), release: chosen.
xdotool mousemove $((wx + 300)) $((wy + 10)) mousedown 3
menus_settle 1
sleep 0.2
read -r mx my mw mh <<<"$(xwininfo -id "$(menu)" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')"
for step in 1 2 3 4; do
  xdotool mousemove $((mx + mw / 2)) $((my + (mh - 8) * step / 4))
  sleep 0.1
done
check "the program still runs while the button is held over the item" kill -0 "$APP_PID"
xdotool mouseup 3
# A sanitizer build takes a while to check for leaks on its way out.
for _ in $(seq 1 50); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
[ "$(menus_open)" = 0 ] || echo "  the menu is still open"
check "releasing over \"Выход\" chooses it: the program ends" bash -c "! kill -0 $APP_PID 2>/dev/null"
rm -f /tmp/velmora-e2e.$$.log

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
