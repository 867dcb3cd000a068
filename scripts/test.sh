#!/usr/bin/env bash
# Builds the ci preset (optimised, warnings as errors, benchmarks built) and
# runs every test. VELMORA_BUILD_DIR puts the build elsewhere; arguments go to
# the configure step.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/setup.sh" test
cd "$root"
if [ -n "${VELMORA_BUILD_DIR:-}" ]; then
  cmake --preset ci -B "$VELMORA_BUILD_DIR" "$@"
  cmake --build "$VELMORA_BUILD_DIR" -j2
  ctest --test-dir "$VELMORA_BUILD_DIR" --output-on-failure -j2
else
  cmake --preset ci "$@"
  cmake --build --preset ci
  ctest --preset ci
fi
