#!/usr/bin/env bash
# An own tariff under a real X server: a settings file marks 0,25 % + 0,03 % for
# start-up, the program starts, a price is typed through real X input and the
# long level is read back twice: copied as text (Ctrl+C on the focused level)
# it must equal the level worked out exactly here with Python's fractions, and
# its pixels must equal those of a run under the first option (0.001) with a
# price that gives that same level.
# usage: own_tariff.sh path/to/velmora
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.sh"
app=$1
. "$here/checks.sh"

start_xvfb || exit 1
unset QT_QPA_PLATFORM
export LC_ALL=C LANG=C   # "." is the separator typed and shown
shots=$(mktemp -d)
trap 'stop_xvfb; [ -n "${KEEP_SHOTS:-}" ] || rm -rf "$shots"' EXIT
conf=$XDG_CONFIG_HOME/Velmora/Velmora.conf

# The exact levels: ties to even at the fourth decimal, as the program rounds.
read -r own_level reference_price <<<"$(python3 - <<'EOF'
from fractions import Fraction as F
def level(price, c):
    exact = price * (1 + c) / (1 - c) * 10000
    whole, rest = divmod(exact, 1)
    if rest > F(1, 2) or (rest == F(1, 2) and whole % 2): whole += 1
    return whole
own = level(F(100), F(28, 10000))          # 0,25 % + 0,03 %
# A price under 0.001 whose level is the same, well inside the rounding step.
price = F(own, 10000) * F(999, 1000) / F(1001, 1000)
text = "%.10f" % price
assert level(F(text), F(1, 1000)) == own
assert abs(F(text) * F(1001, 999) * 10000 - own) < F(1, 10)
print("%d.%04d" % divmod(own, 10000), text)
EOF
)"
[ -n "$reference_price" ] || { echo "no expected level"; exit 1; }
echo "expected long level under 0,25 % + 0,03 %: $own_level"

# run_levels SHOT PRICE: starts the program, types PRICE, presses "Уровни",
# crops the long level button into SHOT and ends the program.
run_levels() {
  local win wx wy
  log=$shots/app.log start_app
  xdotool mousemove $((wx + 100)) $((wy + 45)) click 1   # price
  xdotool type --delay 30 "$2"
  xdotool mousemove $((wx + 6 + 154 + 30)) $((wy + 23 + 2 + 26 + 9)) click 1   # calc_button
  # The shot once the level is drawn: two in a row alike and with ink, so
  # that none is kept half painted.
  shot() { import -window root -crop 85x18+$((wx + 6 + 229 + 26))+$((wy + 23 + 2 + 11)) "$1" 2>/dev/null; }
  drawn() {
    shot "${1%.png}-before.png" && shot "$1" && [ "$(differing "${1%.png}-before.png" "$1")" = 0 ] &&
      [ "$(convert "$1" -colorspace Gray -threshold 50% -format '%[fx:int((1-mean)*w*h)]' info:)" -gt 20 ]
  }
  wait_until "the long level drawn" drawn "$1"
  rm -f "${1%.png}-before.png"
  # And read as text: the long level button focused by a click, then Ctrl+C.
  printf 'nothing' | xclip -selection clipboard -i
  wait_until "the placeholder in the clipboard" bash -c '[ "$(xclip -o -selection clipboard)" = nothing ]'
  xdotool mousemove $((wx + 6 + 229 + 26 + 42)) $((wy + 23 + 2 + 11 + 9)) click 1
  xdotool key ctrl+c
  wait_until "the long level copied" bash -c '[ "$(xclip -o -selection clipboard)" != nothing ]'
  COPIED=$(xclip -o -selection clipboard 2>/dev/null)
  kill "$APP_PID" 2>/dev/null
  wait "$APP_PID" 2>/dev/null
  APP_PID=
}

differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

mkdir -p "$(dirname "$conf")"
cat >"$conf" <<'EOF'
[General]
StartupTariff=Own1

[Tariffs]
1\BrokerPercent=0.25
1\ExchangePercent=0.03
size=1
EOF
cp "$conf" "$shots/written.conf"
run_levels "$shots/own.png" 100
check "the own tariff's level, copied, is the exact $own_level" is "$COPIED" "$own_level"
check "the settings file is left as it was" cmp -s "$conf" "$shots/written.conf"
check "no complaint about a sound file" is "$(grep -c '^velmora:' "$shots/app.log")" "0"

rm -f "$conf"
run_levels "$shots/reference.png" "$reference_price"
run_levels "$shots/first-option.png" 100
check "under the first option the copied level is 100.2002" is "$COPIED" "100.2002"
check "no settings file is made by starting" test ! -e "$conf"

check "the own tariff's level is the exact $own_level" is "$(differing "$shots/own.png" "$shots/reference.png")" "0"
# The comparison sees digits: under 0.001 the price 100 gives 100.2002 instead.
check "a different level shows different pixels" test "$(differing "$shots/own.png" "$shots/first-option.png")" -gt 20

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
