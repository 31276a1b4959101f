#!/bin/sh
# Writes png_fixtures.h: small PNGs made by ImageMagick's convert, outside
# the project's own code, each from raw pixel bytes given here, so the test
# knows what they must load to. Run from this folder: sh make_png_fixtures.sh
set -eu
out=png_fixtures.h
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# 3 x 2, 8-bit RGBA: red, half-transparent green, clear blue / white, grey, a mix.
printf '\377\000\000\377\000\377\000\200\000\000\377\000\377\377\377\377\200\200\200\377\022\064\126\170' \
  | convert -size 3x2 -depth 8 rgba:- PNG32:"$tmp/rgba.png"
# 4 x 1, 8-bit grey: 0, 0x40, 0x80, 0xFF.
printf '\000\100\200\377' | convert -size 4x1 -depth 8 gray:- -define png:color-type=0 PNG:"$tmp/grey.png"
# 2 x 2, 16-bit RGB, interlaced; each sample's two bytes alike.
printf '\021\021\042\042\063\063\104\104\125\125\146\146\167\167\210\210\231\231\252\252\273\273\314\314' \
  | convert -size 2x2 -depth 16 rgb:- -interlace PNG PNG48:"$tmp/rgb16.png"
# 3 x 1, palette: yellow, cyan, magenta.
printf '\377\377\000\000\377\377\377\000\377' | convert -size 3x1 -depth 8 rgb:- PNG8:"$tmp/palette.png"

{
  echo '#pragma once'
  echo ''
  echo '// Made by make_png_fixtures.sh with ImageMagick convert; do not edit.'
  echo ''
  for name in rgba grey rgb16 palette; do
    echo "const unsigned char kPng_$name[] = {"
    od -An -v -tx1 "$tmp/$name.png" | sed 's/ *\([0-9a-f][0-9a-f]\)/0x\1, /g; s/^/    /; s/, *$/,/'
    echo '};'
  done
} >"$out"
