#!/usr/bin/env bash
# Cross-builds Glowfield for 64-bit ARM Linux on Debian 12 (amd64) and packs
# dist/glowfield-<version>-linux-arm64.tar.gz with glowfield_<version>_arm64.deb and
# libglowfield-dev_<version>_arm64.deb.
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
dpkg --print-foreign-architectures | grep -qx arm64 || as_root dpkg --add-architecture arm64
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

# --- the release: tarball and Debian packages, as for x86-64 -------------------------
GLOWFIELD_JOBS=$jobs bash scripts/linux-release.sh --preset arm64
archive=dist/$name.tar.gz
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
tar -C "$unpacked" -xzf "$archive"
stage=$unpacked/$name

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

log "wrote $archive and the arm64 Debian packages:"
tar -tvzf "$archive" >&2
