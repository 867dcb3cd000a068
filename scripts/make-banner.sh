#!/usr/bin/env bash
# Regenerates the About window's banner JPEG from its SVG source.
# Needs rsvg-convert (librsvg2-bin), ImageMagick's convert (imagemagick) and the
# Liberation fonts (fonts-liberation) for the name.
# The build never runs this: the JPEG is committed and embedded as it is.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
svg=$root/ui/about/pictures/banner.svg
jpg=$root/ui/about/pictures/banner.jpg

# The window's decoder expects a baseline JFIF of three full-resolution components at
# 72 dpi; -type TrueColor keeps a mostly black-and-white picture from becoming greyscale.
rsvg-convert --width 410 --height 97 --background-color white "$svg" --format png |
  convert png:- -alpha off -colorspace sRGB -type TrueColor \
    -sampling-factor 1x1 -density 72 -units PixelsPerInch -interlace none \
    -quality 92 -strip "jpeg:$jpg"

identify -format '%f: %wx%h %[colorspace] %[jpeg:sampling-factor] %x x %y %U %[interlace]\n' "$jpg"
