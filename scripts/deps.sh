#!/usr/bin/env bash
# Installs what building and testing Glowfield needs on Debian or Ubuntu,
# skipping the packages that are already there.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config libsdl2-dev
  # tests and benchmarks
  libgtest-dev libbenchmark-dev
  # a real X server for the window tests, and tools to look at it
  xvfb xauth x11-utils xdotool imagemagick libx11-dev libgl1-mesa-dri
  # memory checks of the real program
  valgrind
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
