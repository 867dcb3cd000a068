#!/usr/bin/env bash
# Where the strip opens on a 1280 x 800 screen at scale factors 1, 1.5 and 2:
# at its start place while it fits there, otherwise moved the least distance
# that brings it wholly onto the screen.
# usage: start_place.sh path/to/velmora
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.sh"
app=$1
. "$here/checks.sh"

XVFB_SCREEN=1280x800x24 start_xvfb || exit 1
unset QT_QPA_PLATFORM QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
at() { [ -n "$win" ] && [ "$(geometry "$win")" = "$1" ]; }

# scale, then the strip in device pixels. At 1.5 the 853 x 533 logical screen
# holds 220, 266 with 532 x 99 (148.5 device pixels high, drawn as 149); at 2
# the 640 x 400 one is too narrow at 220, so the strip moves left to
# 640 - 532 = 108 and keeps its top.
while read -r scale want; do
  QT_SCALE_FACTOR=$scale log=/dev/null start_app
  wait_until "the strip at $want at scale $scale" at "$want"
  check "at scale $scale the strip opens at $want" is "$(geometry "$win")" "$want"
  kill "$APP_PID"; wait "$APP_PID" 2>/dev/null
done <<'TABLE'
1 220 266 532 99
1.5 330 399 798 149
2 216 532 1064 198
TABLE

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
