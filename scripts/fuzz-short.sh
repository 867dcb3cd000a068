#!/usr/bin/env bash
# Builds the fuzz preset and runs each libFuzzer target for a short while from
# its committed seeds. Fails on the first crash, sanitizer report, leak or
# broken invariant; the input that did it is kept under build/fuzz/artifacts.
# usage: fuzz-short.sh [seconds per target, default 30]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
targets=(number_text_fuzzer calculator_fuzzer)

"$root/scripts/setup.sh" test
command -v clang++-14 >/dev/null || { echo "fuzz: clang++-14 is not installed" >&2; exit 1; }
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# New inputs go to a scratch directory: the committed seeds stay as they are.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
for target in "${targets[@]}"; do
  artifacts=$root/build/fuzz/artifacts/$target
  mkdir -p "$work/$target" "$artifacts"
  echo "fuzz: $target for ${seconds}s"
  rc=0
  "$root/build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=8192 -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$work/$target" "$root/fuzz/corpus/$target" >"$work/$target.log" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ]; then
    tail -60 "$work/$target.log"
    echo "fuzz: $target failed (status $rc); reproduce with" \
      "build/fuzz/fuzz/$target $artifacts/<file>" >&2
    status=1
  else
    grep -E "^(Done|stat::number_of_executed_units|stat::peak_rss_mb)" "$work/$target.log" |
      sed "s/^/  /"
  fi
done
exit "$status"
