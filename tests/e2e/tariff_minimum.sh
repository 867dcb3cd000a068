#!/usr/bin/env bash
# A tariff with a minimum per order under a real X server, typed into the
# own-tariff dialog through real keys: broker 0,05 %, the exchange's maker
# share 0 % in and its taker share 0,03 % out, 50 ₽ the least per order, ticked
# for start-up. Entry 100 and quantity 10 are typed, "Уровни" pressed, and both
# levels are read back through the clipboard against the levels worked out
# here with Python's fractions; then the program starts again and finds it.
# usage: tariff_minimum.sh path/to/velmora
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.sh"
app=$1
. "$here/checks.sh"

start_xvfb || exit 1
setxkbmap us
unset QT_QPA_PLATFORM
export LC_ALL=C LANG=C   # "." is the separator shown
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/desktop-leaks.supp"
log=$(mktemp)
trap 'stop_xvfb; rm -f "$log"' EXIT
conf=$XDG_CONFIG_HOME/Velmora/Velmora.conf

# The exact levels, the minimum applying where the percentage falls below it,
# rounded to four decimals with ties to even as the program shows them.
read -r want_long want_short <<<"$(python3 - <<'PY'
from fractions import Fraction as F
P, V = F(100), F(10)
c_in, c_out = F(5, 10000), F(8, 10000)   # 0,05 % + 0 % in, 0,05 % + 0,03 % out
M = F(50)
def commission(c, w): return max(c * w, M)
W = P * V
K_long = W + commission(c_in, W)
K_short = W - commission(c_in, W)
# Long: the sale at L leaves K_long after its own commission; the same for the short.
L = K_long / (V * (1 - c_out))
if c_out * L * V < M: L = (K_long + M) / V
S = K_short / (V * (1 + c_out))
if c_out * S * V < M: S = (K_short - M) / V
def shown(x):
    whole, rest = divmod(x * 10000, 1)
    if rest > F(1, 2) or (rest == F(1, 2) and whole % 2): whole += 1
    text = "%d.%04d" % divmod(whole, 10000)
    return text.rstrip("0").rstrip(".")
print(shown(L), shown(S))
PY
)"
[ -n "$want_short" ] || { echo "no expected levels"; exit 1; }
echo "expected levels: long $want_long, short $want_short"

stop_app() {
  kill "$APP_PID" 2>/dev/null
  WAIT_SECONDS=30 wait_until "the program to end" gone "$APP_PID"
  APP_PID=
}
other_windows() { xdotool search --onlyvisible --class velmora 2>/dev/null | grep -vx "$win"; }
menu_open() { [ -n "$(other_windows)" ]; }
menu_closed() { ! menu_open; }
# The program's other window that is a dialog, not a menu (its Cyrillic title
# is beyond xdotool's matching in the C locale).
dialog() {
  local w
  for w in $(other_windows); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG && echo "$w"
  done | head -1
}
dialog_open() { [ -n "$(dialog)" ]; }
dialog_closed() { ! dialog_open; }
holds() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }
copied() { ! holds nothing; }
# copy_level X Y: the level button there focused by a click, then Ctrl+C.
copy_level() {
  printf 'nothing' | xclip -selection clipboard -i
  wait_until "the placeholder in the clipboard" holds nothing
  xdotool mousemove $((wx + $1)) $((wy + $2)) click 1
  xdotool key ctrl+c
  wait_until "a level copied" copied
  xclip -o -selection clipboard 2>/dev/null
}
# levels: entry 100 and quantity 10 typed, "Уровни" clicked.
levels() {
  xdotool mousemove $((wx + 6 + 54 + 48)) $((wy + 23 + 2 + 9 + 11)) click 1   # price
  xdotool key ctrl+a
  xdotool type --delay 30 "100"
  xdotool key Tab ctrl+a
  xdotool type --delay 30 "10"
  xdotool mousemove $((wx + 6 + 154 + 30)) $((wy + 23 + 2 + 26 + 9)) click 1   # calc_button
}
long_at=(303 44)
short_at=(303 76)

start_app
# The menu key opens the menu; from its end upwards "Выход", "О программе",
# "Размер позиции", then "Свой тариф…".
xdotool key Menu
wait_until "the menu" menu_open
xdotool key Up Up Up Up Return
wait_until "the own-tariff dialog" dialog_open
check "\"Свой тариф…\" opens the dialog" dialog_open
xdotool windowfocus --sync "$(dialog)" 2>/dev/null
# The broker's field has the focus; Tab selects the next field's text.
xdotool type --delay 40 "0,05"
xdotool key Tab
xdotool type --delay 40 "0"
xdotool key Tab
xdotool type --delay 40 "0,03"
xdotool key Tab
xdotool type --delay 40 "50"
xdotool key Tab Tab space   # past the fixed fee, 0, to "При запуске"
xdotool key Return
wait_until "the dialog to close" dialog_closed
check "OK closes the dialog" dialog_closed
levels
check "long level of entry 100, quantity 10 is $want_long" is "$(copy_level "${long_at[@]}")" "$want_long"
check "short level is $want_short" is "$(copy_level "${short_at[@]}")" "$want_short"
stop_app

check "the settings file holds the exit share" grep -qx '1\\ExchangeExitPercent=0.03' "$conf"
check "the settings file holds the minimum" grep -qx '1\\MinimumPerOrder=50' "$conf"
check "the settings file marks it for start-up" grep -qx 'StartupTariff=Own1' "$conf"

# Started again: the tariff is in force without a dialog.
cp "$conf" "$conf.before"
start_app
levels
check "after a restart the long level is again $want_long" is "$(copy_level "${long_at[@]}")" "$want_long"
check "and the short level $want_short" is "$(copy_level "${short_at[@]}")" "$want_short"
stop_app
check "starting wrote nothing" cmp -s "$conf" "$conf.before"
check "no complaint about the file" is "$(grep -c '^velmora:' "$log")" "0"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
