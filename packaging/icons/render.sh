#!/usr/bin/env bash
# Renders the hicolor PNGs from velmora.svg; they are committed, so that the
# build does not need the converter.
# usage: render.sh          write the PNGs beside the SVG
#        render.sh --check  fail if a committed PNG differs from a fresh render
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sizes=(16 32 48 64 128 256)

command -v rsvg-convert >/dev/null || { echo "render.sh: rsvg-convert is missing (Debian package librsvg2-bin)" >&2; exit 1; }

if [ "${1:-}" = "--check" ]; then
  command -v compare >/dev/null || { echo "render.sh: compare is missing (Debian package imagemagick)" >&2; exit 1; }
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  stale=0
  for n in "${sizes[@]}"; do
    rsvg-convert -w "$n" -h "$n" -o "$scratch/$n.png" "$here/velmora.svg"
    # Pixels, not bytes: a newer converter may encode the same picture differently.
    if ! diff=$(compare -metric AE "$scratch/$n.png" "$here/velmora-$n.png" null: 2>&1) || [ "$diff" != 0 ]; then
      echo "velmora-$n.png differs from velmora.svg (${diff} pixels); run packaging/icons/render.sh" >&2
      stale=1
    fi
  done
  exit "$stale"
fi

for n in "${sizes[@]}"; do
  rsvg-convert -w "$n" -h "$n" -o "$here/velmora-$n.png" "$here/velmora.svg"
done
