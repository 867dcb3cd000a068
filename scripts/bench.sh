#!/usr/bin/env bash
# Builds the benchmark tree and runs the three benchmarks, printing their tables:
#   scripts/bench.sh [ROUNDS]          (start-up rounds, 15 unless given)
# The machine should be otherwise idle; figures are medians over repetitions.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMORA_BENCH_DIR:-$root/build/bench}
rounds=${1:-15}
repetitions=${VELMORA_BENCH_REPETITIONS:-10}

# -O2: the level the core's fault checks are proven at.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_BUILD_BENCHMARKS=ON -DVELMORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2 >/dev/null

aggregates=(--benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true)

echo "== core: presses and conversions (ns, median of $repetitions)"
"$build/bench/velmora_bench_core" "${aggregates[@]}"

if [ -x "$build/bench/velmora_bench_core_soft" ]; then
  echo
  echo "== core on the portable extended arithmetic: the same presses and conversions"
  "$build/bench/velmora_bench_core_soft" "${aggregates[@]}"
fi

echo
echo "== About window: banner decode and repaint (median of $repetitions)"
"$build/bench/velmora_bench_banner" "${aggregates[@]}"

echo
echo "== start-up: exec to map, and resident memory 1.5 s after"
"$root/bench/startup/run.sh" "$build" "$rounds"
