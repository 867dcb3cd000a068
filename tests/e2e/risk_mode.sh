#!/usr/bin/env bash
# The position size mode under a real X server, with real keys: opened by its
# shortcut, filled and pressed with Enter, the quantity, the loss, the reward at
# the target and its ratio read back through the clipboard by another X client,
# a risk typed with a group space, the plan carried into the direct mode and
# its level copied; then the Cyrillic twin of the shortcut.
# usage: risk_mode.sh path/to/velmora
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.sh"
app=$1
. "$here/checks.sh"
log=$(mktemp)

start_xvfb || exit 1
setxkbmap us
unset QT_QPA_PLATFORM
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/desktop-leaks.supp"
# A Russian user's separator: the loss reads "-997,44".
LC_ALL=ru_RU.UTF-8 start_app

other_windows() { xdotool search --onlyvisible --class velmora 2>/dev/null | grep -vx "$win"; }
holds() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }
copied() { ! holds nothing; }
clipboard() {
  wait_until "a copy in the clipboard" copied
  xclip -o -selection clipboard 2>/dev/null
}
menu_open() { [ -n "$(other_windows)" ]; }
menu_closed() { ! menu_open; }
reset_clipboard() {
  printf 'nothing' | xclip -selection clipboard -i
  wait_until "the placeholder in the clipboard" holds nothing
}
# Copies through the menu over a result at window coordinates X Y: a right
# click, then a click on the menu's first item.
copy_from() {
  reset_clipboard
  xdotool mousemove $((wx + $1)) $((wy + $2)) click 3
  local menu mx my
  wait_until "the menu over the result" menu_open
  menu=$(other_windows | head -1)
  [ -n "$menu" ] || { echo "  no menu opened"; return 1; }
  read -r mx my < <(xwininfo -id "$menu" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
  xdotool mousemove $((mx + 40)) $((my + 10)) click 1
  wait_until "the menu to close" menu_closed
}
# The results' middles in the window: volume3, loss3, reward3 and ratio3.
volume_at=(368 45)
loss_at=(368 75)
reward_at=(490 45)
ratio_at=(490 75)

# The shortcut puts the focus in the entry price; the prices come first.
xdotool key ctrl+l
for typed in 100 95 110 1000; do
  xdotool type --delay 40 "$typed"
  xdotool key Tab
done
xdotool type --delay 40 "1"
xdotool key Return
copy_from "${volume_at[@]}"
check "Ctrl+L, the fields typed, Enter: 192 shares" is "$(clipboard)" "192"
copy_from "${loss_at[@]}"
check "their loss at the stop, all commissions paid" is "$(clipboard)" "-997,44"
# (110 * 192 - 21,12) - (100 * 192 + 19,2) and its ratio to 997,44.
copy_from "${reward_at[@]}"
check "the reward at the target, all commissions paid" is "$(clipboard)" "1879,68"
copy_from "${ratio_at[@]}"
check "the reward over the risk" is "$(clipboard)" "1,8845"

# Back from the lot to the risk, typed anew with a space between the groups:
# ten thousand, 1924 shares.
xdotool key shift+Tab ctrl+a
xdotool type --delay 40 "10 000"
xdotool key Return
copy_from "${volume_at[@]}"
check "a risk of \"10 000\" is ten thousand" is "$(clipboard)" "1924"

# From the risk over the lot and the button "Объём" to "В уровни"; the
# carry-over leaves the focus on the long level, where Ctrl+C copies it.
xdotool key Tab Tab Tab space
reset_clipboard
xdotool key ctrl+c
check "carried over: the long level of entry 100" is "$(clipboard)" "100,2002"
copy_from 300 45   # the long level button, seen in the direct mode
check "the direct mode shows it" is "$(clipboard)" "100,2002"

# On a Russian layout the same key gives Ctrl+Д; the mode kept its results.
setxkbmap ru
xdotool key ctrl+Cyrillic_de
copy_from "${volume_at[@]}"
check "Ctrl+Д on a Russian layout opens the mode again" is "$(clipboard)" "1924"
xdotool key ctrl+Cyrillic_ka
copy_from 300 45
check "Ctrl+К goes back to the direct mode" is "$(clipboard)" "100,2002"
rm -f "$log"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
