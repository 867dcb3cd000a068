#!/usr/bin/env bash
# Builds the ci preset (optimised, warnings as errors, benchmarks built) and
# runs every test, then builds the core as a WebAssembly module and runs its
# node tests against the native build. VELMORA_BUILD_DIR puts the native
# build elsewhere; arguments go to its configure step.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/setup.sh" test
cd "$root"
if [ -n "${VELMORA_BUILD_DIR:-}" ]; then
  cmake --preset ci -B "$VELMORA_BUILD_DIR" "$@"
  cmake --build "$VELMORA_BUILD_DIR" -j2
  ctest --test-dir "$VELMORA_BUILD_DIR" --output-on-failure -j2
  bash "$root/scripts/web.sh" test "$VELMORA_BUILD_DIR/tests/web/web_cases"
else
  cmake --preset ci "$@"
  cmake --build --preset ci
  ctest --preset ci
  bash "$root/scripts/web.sh" test "$root/build/ci/tests/web/web_cases"
fi
