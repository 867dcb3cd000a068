#!/usr/bin/env bash
# The calculator's core as a WebAssembly module, with Debian's emscripten:
#   web.sh build          build/web/velmora.js (the web preset); require() it in
#                         node, or load it as a classic script: its factory gives the module;
#                         and the page in a folder of its own, build/web/site/ (index.html,
#                         page.js, style.css, sw.js, velmora.js, icons, ...): what a static host gets
#   web.sh [serve]        build it, then serve build/web/site/ on 127.0.0.1 ($VELMORA_WEB_PORT, 8532)
#   web.sh test [RUNNER]  build it, then the node tests (tests/web/*.test.js) and the
#                         page's tests in Debian's chromium (tests/web/page/*.test.js); RUNNER
#                         is the native case runner of the differential check, by default
#                         build/ci/tests/web/web_cases (the ci preset builds it)
#   web.sh bench          a press's time in the module under node beside the native
#                         press (bench/core), and the module's bytes, raw and gzip; the
#                         page's bytes and its time to the strip ready in headless chromium
#                         against a floor page, in both layouts
# VELMORA_WEB_BUILD_DIR puts the module's build elsewhere.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMORA_WEB_BUILD_DIR:-$root/build/web}
# Nothing of the build (CMakeCache.txt, Makefile) beside the page, whose paths it would publish.
site=$build/site
# emscripten's link step finds Debian's acorn only there.
export NODE_PATH=/usr/share/nodejs

build_module() {
  if [ -z "${VELMORA_WEB_BUILD_DIR:-}" ]; then
    (cd "$root" && cmake --preset web >/dev/null && cmake --build --preset web)
  else
    (cd "$root" && cmake --preset web -B "$build" >/dev/null && cmake --build "$build" -j2)
  fi
}

# The page: the control table written out by a native generator, the page's
# sources, the module, the icons and the About banner, all static files.
build_page() {
  local gen=$root/build/web-gen
  rm -rf "$site"
  mkdir -p "$gen" "$site/icons"
  g++ -std=c++20 -O1 -Wall -Wextra -Werror -I"$root" "$root/web/page/LayoutGen.cpp" \
    "$root/ui/main/Layout.cpp" -o "$gen/layout_gen"
  "$gen/layout_gen" "$root/ui/about/Contact.h" >"$gen/layout.js"
  # The touch layout's part before the rest: page.js starts the page when read.
  cat "$gen/layout.js" "$root/web/page/touch.js" "$root/web/page/page.js" >"$site/page.js"
  cp "$root/web/page/index.html" "$root/web/page/style.css" "$root/web/page/manifest.webmanifest" \
    "$build/velmora.js" "$site/"
  cp "$root/ui/about/pictures/banner.jpg" "$site/banner.jpg"
  cp "$root"/packaging/icons/velmora-*.png "$root/packaging/icons/velmora.svg" "$site/icons/"
  # The install's icons; the maskable ones keep the picture inside the middle
  # 80 % that any mask leaves, on the strip's face colour.
  local svg=$root/packaging/icons/velmora.svg n
  command -v rsvg-convert >/dev/null ||
    { echo "web.sh: rsvg-convert is missing (Debian package librsvg2-bin)" >&2; exit 1; }
  for n in 192 512; do
    rsvg-convert -w "$n" -h "$n" -o "$site/icons/velmora-$n.png" "$svg"
    rsvg-convert -w $((n * 5 / 8)) -h $((n * 5 / 8)) --page-width "$n" --page-height "$n" \
      --left $((n * 3 / 16)) --top $((n * 3 / 16)) -b '#f0f0f0' -o "$site/icons/velmora-maskable-$n.png" "$svg"
  done
  local version
  version=$(cd "$site" && cat index.html page.js style.css velmora.js manifest.webmanifest | sha256sum | cut -c1-12)
  sed "s/@VERSION@/$version/" "$root/web/page/sw.js" >"$site/sw.js"
}

# playwright-core from the lock file, and Debian's chromium to drive.
page_deps() {
  if [ ! -d "$root/tests/web/node_modules/playwright-core" ]; then
    (cd "$root/tests/web" && npm ci --no-audit --no-fund >/dev/null)
  fi
}

page_tests() {
  page_deps
  VELMORA_WEB_DIR=$site node --test "$root"/tests/web/page/*.test.js
}

case ${1:-serve} in
  build)
    build_module
    build_page
    echo "$build/velmora.js"
    echo "$site/index.html"
    ;;
  serve)
    build_module
    build_page
    port=${VELMORA_WEB_PORT:-8532}
    echo "Velmora: http://127.0.0.1:$port/ (Ctrl+C stops)"
    exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
    ;;
  test)
    build_module
    export VELMORA_WEB_MODULE=$build/velmora.js
    export VELMORA_WEB_CASES=${2:-${VELMORA_WEB_CASES:-$root/build/ci/tests/web/web_cases}}
    build_page
    node --test "$root"/tests/web/*.test.js
    page_tests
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
    build_page
    echo
    page_deps
    VELMORA_WEB_DIR=$site node "$root/bench/web/page.js"
    ;;
  *)
    echo "usage: web.sh [serve|build|test [RUNNER]|bench]" >&2
    exit 2
    ;;
esac
