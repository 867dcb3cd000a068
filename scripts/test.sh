#!/usr/bin/env bash
# Builds Velmora optimised with warnings as errors and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMORA_BUILD_DIR:-$root/build/ci}

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON \
  -DVELMORA_BUILD_BENCHMARKS=ON "$@"
cmake --build "$build" -j2
ctest --test-dir "$build" --output-on-failure -j2
