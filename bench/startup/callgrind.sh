#!/usr/bin/env bash
# Start-up in instructions: each program under callgrind from exec until a few
# seconds after its window is mapped, on an Xvfb of its own, Velmora and the
# Qt floor measured alike. Unlike wall times these barely move on a loaded
# machine.
#   bench/startup/callgrind.sh BUILD_DIR [SECONDS_AFTER_MAP] [RUNS]
# VELMORA_BENCH_VARIANTS="name=/path/to/binary ..." adds other builds, as for run.sh;
# VELMORA_CALLGRIND_KEEP=DIR keeps the profiles there for callgrind_annotate.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:?usage: callgrind.sh BUILD_DIR [SECONDS_AFTER_MAP] [RUNS]}
after=${2:-3}
runs=${3:-2}

names=(velmora qt_floor)
declare -A program=(
  [velmora]=$build/ui/velmora
  [qt_floor]=$build/bench/startup/velmora_qt_floor
)
for variant in ${VELMORA_BENCH_VARIANTS:-}; do
  names+=("${variant%%=*}")
  program[${variant%%=*}]=${variant#*=}
done
for name in "${names[@]}"; do
  [ -x "${program[$name]}" ] || { echo "missing ${program[$name]}" >&2; exit 1; }
done
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

# shellcheck source=../../tests/e2e/xvfb.sh
source "$root/tests/e2e/xvfb.sh"
start_xvfb
unset QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI
export QT_QPA_PLATFORM=xcb
runtime=$(mktemp -d)
export XDG_RUNTIME_DIR=$runtime
out=${VELMORA_CALLGRIND_KEEP:-$(mktemp -d)}
mkdir -p "$out"
trap 'rm -rf "$runtime"; [ -n "${VELMORA_CALLGRIND_KEEP:-}" ] || rm -rf "$out"; stop_xvfb' EXIT

# Instructions of one run: valgrind writes its totals when the program ends on
# the signal, which is sent once the window has been mapped and left idle.
measure() {
  local name=$1 file=$out/$1.$2 pid
  valgrind --tool=callgrind --callgrind-out-file="$file" "${program[$name]}" >/dev/null 2>&1 &
  pid=$!
  if ! timeout 120 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null 2>&1; then
    kill "$pid" 2>/dev/null
    echo "$name: no window mapped" >&2
    return 1
  fi
  sleep "$after"
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
  sed -n 's/^totals: *//p; s/^summary: *//p' "$file" | head -1
}

echo "Xvfb $DISPLAY; $runs run(s) of each, ended $after s after the map" >&2
declare -A best
for ((i = 1; i <= runs; i++)); do
  for name in "${names[@]}"; do
    n=$(measure "$name" "$i")
    echo "$name run $i: $n instructions" >&2
    if [ -z "${best[$name]:-}" ] || [ "$n" -lt "${best[$name]}" ]; then best[$name]=$n; fi
  done
done

printf '%-12s %14s %8s\n' program instructions "/ floor"
for name in "${names[@]}"; do
  awk -v p="$name" -v n="${best[$name]}" -v f="${best[qt_floor]}" \
    'BEGIN { printf "%-12s %12.1f M %8.3f\n", p, n / 1e6, n / f }'
done
