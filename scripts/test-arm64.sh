#!/usr/bin/env bash
# The core's portable extended arithmetic, proven twice: built natively with
# VELMORA_SOFT_EXTENDED=ON, where its suite also compares it with the x87 unit
# bit for bit, then cross-built for arm64 with Debian's cross compiler and run
# under qemu-aarch64. Installs what it needs, the arm64 libraries through
# multiarch.   scripts/test-arm64.sh [--install-only]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMORA_ARM64_BUILD_DIR:-$root/build/arm64}
soft=${VELMORA_SOFT_BUILD_DIR:-$root/build/soft}

packages=(cmake make pkg-config g++ libgtest-dev libmpfr-dev libgmp-dev
  g++-aarch64-linux-gnu qemu-user libgtest-dev:arm64 libmpfr-dev:arm64 libgmp-dev:arm64)

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  "${sudo[@]}" dpkg --add-architecture arm64
  updated=no
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ] || [ "${updated:-}" = no ]; then
  echo "arm64: installing ${missing[*]:-nothing (new architecture)}"
  log=$(mktemp)
  # Other builds on the machine may hold the dpkg lock for a while.
  apt=(apt-get -o DPkg::Lock::Timeout=600 -q)
  if ! { "${sudo[@]}" "${apt[@]}" update &&
         { [ ${#missing[@]} -eq 0 ] ||
           DEBIAN_FRONTEND=noninteractive "${sudo[@]}" "${apt[@]}" install -y \
             --no-install-recommends "${missing[@]}"; }; } >"$log" 2>&1; then
    cat "$log"
    echo "arm64: apt-get failed" >&2
    exit 1
  fi
  rm -f "$log"
fi
[ "${1:-}" = --install-only ] && exit 0

if [ "$(uname -m)" = x86_64 ]; then
  echo "== the portable path on x86-64"
  cmake -S "$root" -B "$soft" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON \
    -DVELMORA_BUILD_UI=OFF -DVELMORA_BUILD_TESTS=ON -DVELMORA_SOFT_EXTENDED=ON >/dev/null
  cmake --build "$soft" -j2
  ctest --test-dir "$soft" --output-on-failure -j2
fi

echo "== arm64 under qemu-aarch64"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/aarch64-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON -DVELMORA_BUILD_UI=OFF \
  -DVELMORA_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j2
# Every test goes through qemu-aarch64, the toolchain's emulator.
ctest --test-dir "$build" --output-on-failure -j2
