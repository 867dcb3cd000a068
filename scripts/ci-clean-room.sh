#!/usr/bin/env bash
# Runs CI as a fresh machine would: a fresh clone of this repository's HEAD in
# a new, minimal Debian 12 root (debootstrap), where only what the scripts
# install is there. With --desktop the root first gets what a desktop usually
# brings besides (GL and EGL drivers, the common fonts, generated locales), so
# that a test that leans on either shows up before a landing does.
# usage: sudo scripts/ci-clean-room.sh [--desktop] [--keep] [--shell] [--root DIR]
#   --keep      leave the root behind (its path is printed) instead of removing it
#   --shell     open a shell in the root after the run, for a look around
#   --root DIR  run again in a root kept before (its packages stay, the clone
#               is made anew): quicker, but no longer a fresh machine's set-up
# The log is the root's /ci.log, printed as it goes; the exit status is CI's.
# Needs root (chroot, mounts), debootstrap and the Debian mirror; the base
# system is kept in $VELMORA_CLEAN_ROOM_CACHE (default
# /var/cache/velmora-clean-room) and unpacked anew for every run.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
desktop=0 keep=0 shell=0 root=
while [ $# -gt 0 ]; do
  case $1 in
    --desktop) desktop=1 ;;
    --keep) keep=1 ;;
    --shell) shell=1 keep=1 ;;
    --root) root=${2:?}; keep=1; shift ;;
    *) echo "usage: ci-clean-room.sh [--desktop] [--keep] [--shell] [--root DIR]" >&2; exit 2 ;;
  esac
  shift
done
[ "$(id -u)" -eq 0 ] || { echo "ci-clean-room.sh: run as root" >&2; exit 2; }
command -v debootstrap >/dev/null || apt-get install -y -q debootstrap >/dev/null

mirror=http://deb.debian.org/debian
cache=${VELMORA_CLEAN_ROOM_CACHE:-/var/cache/velmora-clean-room}
base=$cache/bookworm-minbase.tar
mkdir -p "$cache"
if [ -z "$root" ] && [ ! -s "$base" ]; then
  staging=$(mktemp -d "$cache/base.XXXXXX")
  debootstrap --variant=minbase bookworm "$staging" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
    { tail -20 "$cache/debootstrap.log"; echo "debootstrap failed" >&2; exit 1; }
  tar -C "$staging" -cf "$base.part" . && mv "$base.part" "$base"
  rm -rf "$staging"
fi

fresh=0
if [ -z "$root" ]; then
  root=$(mktemp -d /var/tmp/velmora-clean-room.XXXXXX)
  fresh=1
fi
mounted=()
cleanup() {
  local m
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    m=${mounted[i]}
    umount -l "$m" 2>/dev/null || true
  done
  if [ "$keep" -eq 1 ]; then
    echo "the root is kept in $root" >&2
  else
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT
[ "$fresh" -eq 1 ] && tar -C "$root" -xf "$base"

# What a fresh machine's apt sees: the same suites as this one.
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The network's own trust and the package clients' settings are the
# workplace's, not the machine's: a fresh machine here has them too.
mkdir -p "$root/usr/local/share/ca-certificates" "$root/etc/ssl/certs"
cp -a /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/" 2>/dev/null || true
cp /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/certs/" 2>/dev/null || true
[ -f /etc/npmrc ] && cp /etc/npmrc "$root/etc/npmrc"
for fs in proc sys dev dev/pts; do
  mount --bind "/$fs" "$root/$fs"
  mounted+=("$root/$fs")
done
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm" && mounted+=("$root/dev/shm")
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp" && mounted+=("$root/tmp")

in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 TERM=dumb ${NODE_EXTRA_CA_CERTS:+NODE_EXTRA_CA_CERTS=$NODE_EXTRA_CA_CERTS} "$@"
}

# The clone CI makes: git on the host, the tree copied in, as a fresh clone.
rm -rf "$root/src"
git clone -q "$repo" "$root/src"
in_root apt-get update -q >/dev/null
# A fresh machine here comes with a newer Node.js than Debian 12's 18 (the
# page's test driver needs 20): the host's own package, repacked, stands in
# for it, so the root differs from such a machine only in what the scripts
# install.
if node_version=$(dpkg-query -W -f='${Version}' nodejs 2>/dev/null) &&
   ! apt-cache madison nodejs | grep -qF " $node_version " &&
   [ "$(in_root dpkg-query -W -f='${Version}' nodejs 2>/dev/null)" != "$node_version" ]; then
  command -v dpkg-repack >/dev/null || apt-get install -y -q dpkg-repack >/dev/null
  mkdir -p "$root/var/tmp/host-debs"
  (cd "$root/var/tmp/host-debs" && dpkg-repack nodejs >/dev/null 2>&1)
  DEBIAN_FRONTEND=noninteractive in_root sh -c 'apt-get install -y -q /var/tmp/host-debs/*.deb' \
    >"$root/host-debs.log" 2>&1 ||
    { tail -20 "$root/host-debs.log"; echo "could not bring in the host's nodejs" >&2; exit 1; }
  # Its npm was updated in place, past what the package's file list knows.
  rm -rf "$root/usr/lib/node_modules/npm"
  cp -a /usr/lib/node_modules/npm "$root/usr/lib/node_modules/npm"
fi
if [ "$desktop" -eq 1 ]; then
  DEBIAN_FRONTEND=noninteractive in_root apt-get install -y -q --no-install-recommends \
    libgl1-mesa-dri libglx-mesa0 libegl1 libegl-mesa0 libgles2 libgbm1 mesa-vulkan-drivers \
    fonts-dejavu fonts-noto-core fonts-freefont-ttf fonts-noto-color-emoji locales-all \
    >"$root/desktop-extras.log" 2>&1 ||
    { tail -20 "$root/desktop-extras.log"; echo "could not install the desktop's extras" >&2; exit 1; }
fi

echo "CI in $root (desktop extras: $desktop)" >&2
start=$(date +%s)
set +e
in_root bash -c 'cd /src && CI=true bash .ci/run' 2>&1 | tee "$root/ci.log"
status=${PIPESTATUS[0]}
set -e
echo "clean-room CI ended with status $status after $(($(date +%s) - start)) s" >&2
[ "$shell" -eq 1 ] && in_root bash -i
exit "$status"
