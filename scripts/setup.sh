#!/usr/bin/env bash
# Installs the Debian packages Velmora needs, skipping what is already there;
# works as root or through sudo.
#   setup.sh run    what building and running the program needs
#   setup.sh test   that, and everything the tests, sanitizers, fuzzers,
#                   benchmarks and package checks need (also with no argument)
set -euo pipefail

run_packages=(
  # build
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev
  libjpeg62-turbo-dev libxcb1-dev
  # running on a Wayland session without XWayland
  qt6-wayland
  # the window's fonts
  fonts-dejavu-core fonts-liberation fonts-wine
)
test_packages=(
  # tests
  libgtest-dev libmpfr-dev libgmp-dev
  # sanitizers, fuzzing, memory checks
  clang-14 libfuzzer-14-dev libclang-rt-14-dev valgrind
  # benchmarks
  libbenchmark-dev libx11-dev
  xvfb xauth xdotool x11-utils openbox imagemagick
  # the screen-reader and Wayland tests
  at-spi2-core python3-pyatspi dbus-daemon weston xwayland
  xclip x11-xkb-utils
  # the package and its checks (rsvg-convert also draws the page's install icons)
  dpkg-dev lintian devscripts desktop-file-utils appstream librsvg2-bin
  # the core as a WebAssembly module, and node for its tests
  emscripten nodejs
  # the page's tests: Debian's chromium driven by playwright-core from npm
  chromium fonts-liberation
)
# Debian's nodejs comes without npm; a node that brings its own keeps it.
command -v npm >/dev/null || test_packages+=(npm)

case ${1:-test} in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: setup.sh [run|test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  log=$(mktemp)
  if ! { "${sudo[@]}" apt-get update -q &&
         DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log"
    echo "setup: apt-get failed" >&2
    exit 1
  fi
  rm -f "$log"
fi

# The page's test driver, pinned by tests/web/package-lock.json.
if [ "${1:-test}" = test ]; then
  (cd "$(dirname "$0")/../tests/web" && npm ci --no-audit --no-fund --loglevel=error)
fi
