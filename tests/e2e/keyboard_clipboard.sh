#!/usr/bin/env bash
# The keyboard and the clipboard under a real X server, with real keys: both
# modes from the keyboard, a level and a target copied through the menu and
# read back by another X client, the About window, exit on a Russian layout.
# usage: keyboard_clipboard.sh path/to/velmora
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.sh"
app=$1
. "$here/checks.sh"
log=$(mktemp)

start_xvfb || exit 1
setxkbmap us
unset QT_QPA_PLATFORM
# Under the sanitizers the exit status counts too: the desktop's own leaks aside.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/desktop-leaks.supp"
# A Russian user's separator, so that the levels read "100,2002".
LC_ALL=ru_RU.UTF-8 start_app

other_windows() { xdotool search --onlyvisible --class velmora 2>/dev/null | grep -vx "$win"; }
holds() { [ "$(xclip -o -selection "$1" 2>/dev/null)" = "$2" ]; }
copied() { ! holds "$1" nothing; }
# A selection's text once a copy has replaced the placeholder, or at the
# deadline whatever it holds.
clipboard() {
  wait_until "a copy in the $1 selection" copied "$1"
  xclip -o -selection "$1" 2>/dev/null
}
menu_open() { [ -n "$(other_windows)" ]; }

# Copies through the menu over a result at window coordinates X Y: a right
# click, then a click on the menu's first item.
copy_from() {
  xdotool mousemove $((wx + $1)) $((wy + $2)) click 3
  local menu mx my
  wait_until "the menu over the result" menu_open
  menu=$(other_windows | head -1)
  [ -n "$menu" ] || { echo "  no menu opened"; return 1; }
  read -r mx my < <(xwininfo -id "$menu" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
  xdotool mousemove $((mx + 40)) $((my + 10)) click 1
}

# Another client owns both selections again, so each copy shows.
reset_selections() {
  printf 'nothing' | xclip -selection clipboard -i
  printf 'nothing' | xclip -selection primary -i
  wait_until "the placeholder in both selections" bash -c \
    '[ "$(xclip -o -selection clipboard)" = nothing ] && [ "$(xclip -o -selection primary)" = nothing ]'
}

# The first activation puts the focus in the entry price.
xdotool type --delay 40 "100"
xdotool key Return
xdotool key Tab Tab Tab Tab   # vol, calc_button, long, short
reset_selections
xdotool key ctrl+c
check "Ctrl+C on the focused short level copies it" is "$(clipboard clipboard)" "99,8002"

reset_selections
xdotool key shift+F10
wait_until "the menu of the short level" menu_open
xdotool key Down Return
check "Shift+F10 on the short level offers it first" is "$(clipboard clipboard)" "99,8002"

reset_selections
copy_from 300 45   # the long level button
check "the long level copied from the menu" is "$(clipboard clipboard)" "100,2002"
check "the same text in the primary selection" is "$(clipboard primary)" "100,2002"

xdotool key ctrl+r
xdotool key Tab
xdotool type --delay 40 "100"
xdotool key Tab
xdotool type --delay 40 "10"
xdotool key Tab
xdotool type --delay 40 "1000"
xdotool key KP_Enter
reset_selections
copy_from 473 45   # target_long2
check "Ctrl+R then Tab reached price2: the target of the typed fields is copied" \
  is "$(clipboard clipboard)" "200,2002"

# The About window carries the product's name too: two visible windows.
about_window() { xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null | grep -vx "$win" | head -1; }
about_is() { local now=no; [ -n "$(about_window)" ] && now=yes; [ "$now" = "$1" ]; }
about_shown() {  # about_shown yes|no: waits for that state, tells the state then
  wait_until "the About window shown: $1" about_is "$1"
  [ -n "$(about_window)" ] && echo yes || echo no
}
# With no window manager the program itself gives the About window the focus.
about_focused() { local about; about=$(about_window); [ -n "$about" ] && [ "$(xdotool getwindowfocus)" = "$about" ]; }
xdotool key F1
check "F1 opens the About window" is "$(about_shown yes)" yes
wait_until "the focus in the About window" about_focused
xdotool key Escape
check "Escape closes the About window" is "$(about_shown no)" no

# Only a Russian layout, so the letter keys give Cyrillic letters: Ctrl+Й
# is Ctrl+Q's key and ends the program.
setxkbmap ru
xdotool key ctrl+Cyrillic_shorti
ended=no
WAIT_SECONDS=30 wait_until "the program to end" gone "$APP_PID" && ended=yes
check "Ctrl+Й on a Russian layout ends the program" is "$ended" yes
if [ "$ended" = yes ]; then
  wait "$APP_PID"
  check "it ends with status 0" is "$?" 0
  APP_PID=
fi
rm -f "$log"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
