#!/usr/bin/env bash
# The calculator's core as a WebAssembly module, with Debian's emscripten:
#   web.sh build          build/web/velmora.js (the web preset); require() it in
#                         node, or load it as a classic script: its factory gives the module
#   web.sh test [RUNNER]  build it, then the node tests (tests/web/*.test.js); RUNNER is
#                         the native case runner of the differential check, by default
#                         build/ci/tests/web/web_cases (the ci preset builds it)
#   web.sh bench          a press's time in the module under node beside the native
#                         press (bench/core), and the module's bytes, raw and gzip
# VELMORA_WEB_BUILD_DIR puts the module's build elsewhere.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMORA_WEB_BUILD_DIR:-$root/build/web}
# emscripten's link step finds Debian's acorn only there.
export NODE_PATH=/usr/share/nodejs

build_module() {
  if [ -z "${VELMORA_WEB_BUILD_DIR:-}" ]; then
    (cd "$root" && cmake --preset web >/dev/null && cmake --build --preset web)
  else
    (cd "$root" && cmake --preset web -B "$build" >/dev/null && cmake --build "$build" -j2)
  fi
}

case ${1:-build} in
  build)
    build_module
    echo "$build/velmora.js"
    ;;
  test)
    build_module
    export VELMORA_WEB_MODULE=$build/velmora.js
    export VELMORA_WEB_CASES=${2:-${VELMORA_WEB_CASES:-$root/build/ci/tests/web/web_cases}}
    node --test "$root"/tests/web/*.test.js
    ;;
  bench)
    build_module
    native=${VELMORA_BENCH_DIR:-$root/build/bench}
    cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DVELMORA_BUILD_BENCHMARKS=ON -DVELMORA_BUILD_TESTS=OFF >/dev/null
    cmake --build "$native" -j2 --target velmora_bench_core velmora_bench_core_soft >/dev/null
    repetitions=${VELMORA_BENCH_REPETITIONS:-10}
    presses=(--benchmark_filter=Press_ --benchmark_repetitions="$repetitions"
      --benchmark_report_aggregates_only=true)
    echo "== native core, x87 (ns, median of $repetitions)"
    "$native/bench/velmora_bench_core" "${presses[@]}" 2>/dev/null | grep -E "_median|^Benchmark"
    echo
    echo "== native core, portable arithmetic, as the module computes (ns, median of $repetitions)"
    "$native/bench/velmora_bench_core_soft" "${presses[@]}" 2>/dev/null | grep -E "_median|^Benchmark"
    echo
    VELMORA_BENCH_REPETITIONS=$repetitions node "$root/bench/web/press.js" "$build/velmora.js"
    ;;
  *)
    echo "usage: web.sh [build|test [RUNNER]|bench]" >&2
    exit 2
    ;;
esac
