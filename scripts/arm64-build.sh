#!/usr/bin/env bash
# Cross-builds Glowfield for 64-bit ARM Linux on Debian 12 (amd64) and packs
# dist/glowfield-<version>-linux-arm64.tar.gz.
#
# Uses Debian's cross compiler (g++-aarch64-linux-gnu) and Debian's own arm64
# SDL2 through multiarch: adds the arm64 architecture to dpkg when it is not
# there yet and installs what is missing (as root, or with sudo). Builds with
# the arm64 preset (toolchain cmake/aarch64-linux-gnu.cmake) into build/arm64,
# tests included; scripts/test-arm64.sh runs them under qemu-aarch64.
#
# Environment:
#   GLOWFIELD_JOBS    parallel build jobs (default: nproc)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/common.sh

triple=aarch64-linux-gnu
jobs=${GLOWFIELD_JOBS:-$(nproc)}
version=$(glowfield_version)
name=glowfield-$version-linux-arm64

log() { printf '[arm64-build] %s\n' "$*" >&2; }
elapsed() { echo "$(($(date +%s) - $1)) s"; }

# --- packages -------------------------------------------------------------------
t=$(date +%s)
# The arm64 packages install beside the amd64 ones, once dpkg knows the
# architecture; deps.sh then fetches apt's lists, arm64's included.
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  if [ "$(id -u)" -eq 0 ]; then
    dpkg --add-architecture arm64
  elif command -v sudo >/dev/null 2>&1; then
    sudo dpkg --add-architecture arm64
  else
    log "dpkg does not know the arm64 architecture yet, and that needs root (there is no sudo):"
    log "  dpkg --add-architecture arm64"
    log "run it as root, then this script again"
    exit 1
  fi
fi
packages=(
  # the cross build; qemu-user runs its programs and tests
  cmake ninja-build g++-aarch64-linux-gnu qemu-user
  libsdl2-dev:arm64 libgtest-dev:arm64 libx11-dev:arm64
  # the accelerated renderer (Mesa's llvmpipe) for the arm64 programs
  libgl1-mesa-dri:arm64
)
bash scripts/deps.sh "${packages[@]}"
log "packages checked in $(elapsed "$t")"

# --- Glowfield --------------------------------------------------------------------
t=$(date +%s)
cmake --preset arm64 >/dev/null
cmake --build --preset arm64 --parallel "$jobs"
log "Glowfield for arm64 built in $(elapsed "$t")"

bin=build/arm64
programs=("$bin/glowfield" "$bin/examples/glowfield_lines" "$bin/examples/glowfield_boxes")
for f in "${programs[@]}"; do
  machine=$("$triple-readelf" -h "$f" | awk -F: '/Machine:/ {gsub(/^ +/, "", $2); print $2}')
  if [ "$machine" != AArch64 ]; then
    log "$f: machine '$machine', expected AArch64"
    exit 1
  fi
done

# --- the tarball ----------------------------------------------------------------------
stage=dist/arm64/$name
rm -rf dist/arm64
mkdir -p "$stage/bin" "$stage/share/doc/glowfield"
cp "${programs[@]}" "$stage/bin/"
# Debug symbols stay in the build tree.
"$triple-strip" --strip-unneeded "$stage"/bin/*
cp README.md "$stage/share/doc/glowfield/"
sdl2_version=$(dpkg-query -W -f='${Version}' libsdl2-dev:arm64 | sed -E 's/^[0-9]+://; s/[+~-].*//')
cat >"$stage/README" <<TEXT
Glowfield $version for Linux on 64-bit ARM (aarch64)

Glowfield opens a 600 x 600 window titled "Glowfield" and shades every pixel
by its distance from the centre, frame after frame, until the window is closed.

Needs SDL2's shared library (libSDL2-2.0.so.0; built against SDL2
$sdl2_version) and a graphics driver that gives SDL2 an accelerated renderer
(OpenGL). On Debian 12 or Ubuntu:
  sudo apt-get install libsdl2-2.0-0 libgl1-mesa-dri

To run it, unpack the archive anywhere and run
  bin/glowfield
in a terminal on the desktop (it is tested on an X11 server). Close the
window to end it (exit status 0). It prints nothing unless something goes
wrong, and then only one line, such as "Error in CSDL::Init : ...", and exits
with status 1.

bin/glowfield_lines and bin/glowfield_boxes are small examples built on the
same framework: drag with the left mouse button to draw a line or a filled
box; the right button wipes the lines, or draws a box outline.

share/doc/glowfield/README.md is the project's README.
TEXT

# What the programs need at run time: SDL2 and the C and C++ runtimes.
for f in "$stage"/bin/*; do
  for lib in $("$triple-readelf" -d "$f" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    case "$lib" in
      libSDL2-2.0.so.0 | libstdc++.so.6 | libm.so.6 | libgcc_s.so.1 | libc.so.6) ;;
      *)
        log "$f needs $lib, beyond SDL2 and the C and C++ runtimes"
        exit 1
        ;;
    esac
  done
done

archive=dist/$name.tar.gz
rm -f "$archive"
tar -C dist/arm64 --sort=name --owner=0 --group=0 --numeric-owner -czf "$archive" "$name"
log "wrote $archive:"
tar -tvzf "$archive" >&2
