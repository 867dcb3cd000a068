#!/usr/bin/env bash
# Start-up of Velmora against its two floors, on an Xvfb of its own:
#   bench/startup/run.sh BUILD_DIR [ROUNDS]
# Times each program from exec to the map of its window, with the processor
# time it had used by then, and reads its resident memory 1.5 s later. After a
# warm-up the programs run interleaved, round by round, so that whatever else
# loads the machine falls on all of them alike.
# VELMORA_BENCH_VARIANTS="name=/path/to/binary ..." adds other builds of the
# program to the rounds, to measure a change against the same floor.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:?usage: run.sh BUILD_DIR [ROUNDS]}
rounds=${2:-15}
warmup=${VELMORA_BENCH_WARMUP:-3}

mapwait=$build/bench/startup/velmora_mapwait
names=(velmora qt_floor xlib_floor)
declare -A program=(
  [velmora]=$build/ui/velmora
  [qt_floor]=$build/bench/startup/velmora_qt_floor
  [xlib_floor]=$build/bench/startup/velmora_xlib_floor
)
for variant in ${VELMORA_BENCH_VARIANTS:-}; do
  names+=("${variant%%=*}")
  program[${variant%%=*}]=${variant#*=}
done
for name in "${names[@]}"; do
  [ -x "${program[$name]}" ] || { echo "missing ${program[$name]}: build with -DVELMORA_BUILD_BENCHMARKS=ON" >&2; exit 1; }
done
[ -x "$mapwait" ] || { echo "missing $mapwait" >&2; exit 1; }

# shellcheck source=../../tests/e2e/xvfb.sh
source "$root/tests/e2e/xvfb.sh"
start_xvfb
# The same Qt set-up for every Qt program, whatever the caller's session has.
unset QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI
export QT_QPA_PLATFORM=xcb
runtime=$(mktemp -d)
export XDG_RUNTIME_DIR=$runtime

results=$(mktemp)
trap 'rm -rf "$results" "$runtime"; stop_xvfb' EXIT

measure() {
  local name=$1 line
  line=$("$mapwait" --rss-after 1.5 -- "${program[$name]}") || { echo "$name failed" >&2; exit 1; }
  echo "$name $line" | sed 's/[a-z_]*=//g'
}

echo "Xvfb $DISPLAY; warm-up $warmup round(s), then $rounds interleaved rounds of: ${names[*]}" >&2
for ((i = 0; i < warmup; i++)); do
  for name in "${names[@]}"; do measure "$name" >/dev/null; done
done
for ((i = 1; i <= rounds; i++)); do
  # Rotating who goes first keeps any drift within a round off one program.
  for ((j = 0; j < ${#names[@]}; j++)); do
    measure "${names[(i + j) % ${#names[@]}]}" >>"$results"
  done
  printf '.' >&2
done
echo >&2

# Median, min and max per program and column; then the ratios of the medians,
# and the median of the ratios within each round.
awk -v names="${names[*]}" '
  { n = ++count[$1]; for (c = 2; c <= 4; c++) v[$1, c, n] = $c }
  function stats(p, c, m,    i, j, t, s) {
    for (i = 1; i <= m; i++) s[i] = v[p, c, i]
    for (i = 2; i <= m; i++) { t = s[i]; for (j = i - 1; j >= 1 && s[j] > t; j--) s[j + 1] = s[j]; s[j + 1] = t }
    lo = s[1]; hi = s[m]
    return (m % 2) ? s[(m + 1) / 2] : (s[m / 2] + s[m / 2 + 1]) / 2
  }
  # The median over rounds of p / qt_floor within each round: the programs of a
  # round run back to back, so a slow spell of the machine falls on both.
  function paired(p, c, m,    i, j, t, s) {
    for (i = 1; i <= m; i++) s[i] = v[p, c, i] / v["qt_floor", c, i]
    for (i = 2; i <= m; i++) { t = s[i]; for (j = i - 1; j >= 1 && s[j] > t; j--) s[j + 1] = s[j]; s[j + 1] = t }
    return (m % 2) ? s[(m + 1) / 2] : (s[m / 2] + s[m / 2 + 1]) / 2
  }
  END {
    k = split(names, list, " ")
    printf "%-16s %6s | %22s | %22s | %24s\n", "", "", "exec to map, ms", "CPU to map, ms", "RSS 1.5 s after, kB"
    printf "%-16s %6s | %7s %7s %6s | %7s %7s %6s | %8s %8s %6s\n", "program", "rounds", "median", "min", "max", "median", "min", "max", "median", "min", "max"
    for (i = 1; i <= k; i++) {
      p = list[i]; m = count[p]
      med[p, 2] = stats(p, 2, m); l2 = lo; h2 = hi
      med[p, 3] = stats(p, 3, m); l3 = lo; h3 = hi
      med[p, 4] = stats(p, 4, m); l4 = lo; h4 = hi
      printf "%-16s %6d | %7.1f %7.1f %6.1f | %7.1f %7.1f %6.1f | %8d %8d %6d\n", p, m, med[p, 2], l2, h2, med[p, 3], l3, h3, med[p, 4], l4, h4
    }
    printf "\n%-28s %9s %9s %9s\n", "ratio of the medians", "start-up", "CPU", "memory"
    for (i = 1; i <= k; i++) {
      p = list[i]
      if (p == "qt_floor" || p == "xlib_floor") continue
      printf "%-28s %9.2f %9.2f %9.2f\n", p " / qt_floor", med[p, 2] / med["qt_floor", 2], med[p, 3] / med["qt_floor", 3], med[p, 4] / med["qt_floor", 4]
    }
    printf "\n%-28s %9s %9s %9s\n", "median of per-round ratios", "start-up", "CPU", "memory"
    for (i = 1; i <= k; i++) {
      p = list[i]
      if (p == "qt_floor" || p == "xlib_floor") continue
      printf "%-28s %9.2f %9.2f %9.2f\n", p " / qt_floor", paired(p, 2, count[p]), paired(p, 3, count[p]), paired(p, 4, count[p])
    }
    printf "\n"
    for (i = 1; i <= k; i++) {
      p = list[i]
      if (p == "xlib_floor") continue
      printf "%-28s %9.2f %9.2f %9.2f\n", p " / xlib_floor", med[p, 2] / med["xlib_floor", 2], med[p, 3] / med["xlib_floor", 3], med[p, 4] / med["xlib_floor", 4]
    }
  }' "$results"
