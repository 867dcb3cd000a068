#!/usr/bin/env bash
# Remakes docs/screenshot.png: the main window in its direct mode above the
# same window in its reverse mode, shot under an Xvfb of its own.
# usage: screenshot.sh [path/to/velmora]   (without one, builds it as run.sh does)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/docs/screenshot.png

"$root/scripts/setup.sh" test
if [ $# -ge 1 ]; then
  app=$1
else
  build=${VELMORA_BUILD_DIR:-$root/build/release}
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j2 --target velmora
  app=$build/ui/velmora
fi

. "$root/tests/e2e/xvfb.sh"
start_xvfb
shots=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$shots"' EXIT

unset QT_QPA_PLATFORM
"$app" >"$shots/log" 2>&1 &
APP_PID=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Velmora$' | head -1) ||
  { cat "$shots/log"; echo "screenshot: no window" >&2; exit 1; }
sleep 0.5
import -window "$win" "$shots/direct.png"

# The "+" glyph button sits at 123..139, 5..21 in the window.
read -r x y < <(xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
xdotool mousemove $((x + 131)) $((y + 13)) click 1
sleep 0.5
import -window "$win" "$shots/reverse.png"

if [ "$(compare -metric AE "$shots/direct.png" "$shots/reverse.png" null: 2>&1 || true)" = 0 ]; then
  echo "screenshot: the window did not change after clicking +" >&2
  exit 1
fi
# -strip drops the time chunks, so an unchanged window gives an unchanged file.
convert "$shots/direct.png" -size 1x12 xc:none "$shots/reverse.png" -gravity west -background none \
        -append -strip "$out"
echo "wrote $out"
