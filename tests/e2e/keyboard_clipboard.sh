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
LC_ALL=ru_RU.UTF-8 "$app" >"$log" 2>&1 &
APP_PID=$!
win=$(xdotool search --sync --onlyvisible --name '^Velmora$' | head -1)
[ -n "$win" ] || { echo "no window"; cat "$log"; exit 1; }
sleep 0.5
xdotool windowfocus --sync "$win"
sleep 0.3

read -r wx wy < <(xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
other_windows() { xdotool search --onlyvisible --class velmora 2>/dev/null | grep -vx "$win"; }
# A selection's text once a copy has replaced the placeholder, or after 3 s
# whatever it holds.
clipboard() {
  local text
  for _ in $(seq 1 30); do
    text=$(xclip -o -selection "$1" 2>/dev/null)
    [ "$text" != nothing ] && break
    sleep 0.1
  done
  echo "$text"
}

# Copies through the menu over a result at window coordinates X Y: a right
# click, then a click on the menu's first item.
copy_from() {
  xdotool mousemove $((wx + $1)) $((wy + $2)) click 3
  local menu mx my
  for _ in $(seq 1 30); do
    menu=$(other_windows | head -1)
    [ -n "$menu" ] && break
    sleep 0.1
  done
  sleep 0.2
  [ -n "$menu" ] || { echo "  no menu opened"; return 1; }
  read -r mx my < <(xwininfo -id "$menu" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
  xdotool mousemove $((mx + 40)) $((my + 10)) click 1
  sleep 0.4
}

# Another client owns both selections again, so each copy shows.
reset_selections() {
  printf 'nothing' | xclip -selection clipboard -i
  printf 'nothing' | xclip -selection primary -i
  sleep 0.1
}

# The first activation puts the focus in the entry price.
xdotool type --delay 40 "100"
xdotool key Return
sleep 0.3
xdotool key Tab Tab Tab Tab   # vol, calc_button, long, short
sleep 0.2
reset_selections
xdotool key ctrl+c
sleep 0.3
check "Ctrl+C on the focused short level copies it" is "$(clipboard clipboard)" "99,8002"

reset_selections
xdotool key shift+F10
sleep 0.4
xdotool key Down Return
sleep 0.3
check "Shift+F10 on the short level offers it first" is "$(clipboard clipboard)" "99,8002"

reset_selections
copy_from 300 45   # the long level button
check "the long level copied from the menu" is "$(clipboard clipboard)" "100,2002"
check "the same text in the primary selection" is "$(clipboard primary)" "100,2002"

xdotool key ctrl+r
sleep 0.3
xdotool key Tab
xdotool type --delay 40 "100"
xdotool key Tab
xdotool type --delay 40 "10"
xdotool key Tab
xdotool type --delay 40 "1000"
xdotool key KP_Enter
sleep 0.3
reset_selections
copy_from 473 45   # target_long2
check "Ctrl+R then Tab reached price2: the target of the typed fields is copied" \
  is "$(clipboard clipboard)" "200,2002"

about_shown() {  # about_shown yes|no: waits up to 3 s for that state
  local now
  for _ in $(seq 1 30); do
    now=no
    # The About window carries the product's name too: two visible windows.
    [ "$(xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null | wc -l)" -ge 2 ] && now=yes
    [ "$now" = "$1" ] && break
    sleep 0.1
  done
  echo "$now"
}
xdotool key F1
check "F1 opens the About window" is "$(about_shown yes)" yes
sleep 0.2
xdotool key Escape
check "Escape closes the About window" is "$(about_shown no)" no

# Only a Russian layout, so the letter keys give Cyrillic letters: Ctrl+Й
# is Ctrl+Q's key and ends the program.
setxkbmap ru
sleep 0.3
xdotool key ctrl+Cyrillic_shorti
ended=no
for _ in $(seq 1 30); do
  kill -0 "$APP_PID" 2>/dev/null || { ended=yes; break; }
  sleep 0.1
done
check "Ctrl+Й on a Russian layout ends the program" is "$ended" yes
if [ "$ended" = yes ]; then
  wait "$APP_PID"
  check "it ends with status 0" is "$?" 0
  APP_PID=
fi
rm -f "$log"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
