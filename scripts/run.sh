#!/usr/bin/env bash
# Builds Velmora and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMORA_BUILD_DIR:-$root/build/release}

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2
if [ ! -x "$build/ui/velmora" ]; then
  echo "Only the calculator core is built so far; the window is not there yet." >&2
  exit 1
fi
exec "$build/ui/velmora"
