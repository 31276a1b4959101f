#!/usr/bin/env bash
# Builds Glowfield and its two examples for the web with Debian's Emscripten
# and writes dist/glowfield-web/ (one page each, with its .js and .wasm) and
# dist/glowfield-<version>-web.zip.
#
# Installs what is missing (Emscripten, CMake, Ninja; with sudo when not
# root), takes SDL2's source from Debian's own source package and builds it
# with Emscripten once into a cache folder outside the source tree, reused
# while Debian's SDL2 version stays the same.
#
# Environment:
#   GLOWFIELD_CACHE   cache folder (default: ${XDG_CACHE_HOME:-~/.cache}/glowfield)
#   GLOWFIELD_JOBS    parallel build jobs (default: nproc)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/common.sh

cache=${GLOWFIELD_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/glowfield}
sdl2_prefix=$cache/sdl2-emscripten
jobs=${GLOWFIELD_JOBS:-$(nproc)}
# Bump when the way SDL2 is built here changes, so old caches are rebuilt.
recipe=1

log() { printf '[web-build] %s\n' "$*" >&2; }
elapsed() { echo "$(($(date +%s) - $1)) s"; }

. scripts/lib/sdl2-source.sh

t=$(date +%s)
bash scripts/deps.sh emscripten cmake ninja-build dpkg-dev
log "packages checked in $(elapsed "$t")"

# Debian's emcc runs its JavaScript tools with the node on PATH; one that is
# not Debian's own does not look in Debian's module folder by itself. The
# prebuilt cache that Debian ships is used as it is (EM_CACHE stays unset).
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
unset EM_CACHE

# --- SDL2, built with Emscripten once -----------------------------------------
# Only what the framework uses: video (WebGL), events and timers. SDL's
# configure step runs emcc a few hundred times; skipping its toolchain check
# on each run saves a good part of a minute.
sdl2_build_cached Emscripten "$sdl2_prefix" "$recipe" "$jobs" \
  env EMCC_SKIP_SANITY_CHECK=1 emcmake cmake -G Ninja \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF \
  -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF

# --- Glowfield ----------------------------------------------------------------
t=$(date +%s)
emcmake cmake --preset web -DSDL2_DIR="$sdl2_prefix/lib/cmake/SDL2" >/dev/null
cmake --build --preset web --parallel "$jobs"
log "Glowfield built in $(elapsed "$t")"

# --- the folder and the zip -----------------------------------------------------
out=dist/glowfield-web
zip=dist/glowfield-$(glowfield_version)-web.zip
rm -rf "$out" "$zip"
mkdir -p "$out"
# The program and the examples; the benchmark pages stay in build/web/web.
for page in index:glowfield lines:glowfield_lines boxes:glowfield_boxes; do
  cp "build/web/web/${page%%:*}.html" "build/web/web/${page#*:}.js" "build/web/web/${page#*:}.wasm" "$out"/
done
(cd "$out" && cmake -E tar cf "../$(basename "$zip")" --format=zip -- *)
log "wrote $zip:" "$out"/*
