#!/usr/bin/env bash
# Installs Debian or Ubuntu packages that are missing, skipping those already
# there.
#
#   scripts/deps.sh            what building and testing Glowfield needs
#   scripts/deps.sh PKG...     exactly these packages (the other scripts' sets)
#
# As root it installs them; otherwise through sudo when there is one. Without
# either it names what is missing, prints the command to run as root and
# exits 1, having changed nothing.
set -euo pipefail

if [ $# -gt 0 ]; then
  packages=("$@")
else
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
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

install=(apt-get install -y --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -eq 0 ]; then
  run=(env DEBIAN_FRONTEND=noninteractive)
elif command -v sudo >/dev/null 2>&1; then
  # sudo resets the environment, so the non-interactive front end is passed
  # on the command line.
  run=(sudo env DEBIAN_FRONTEND=noninteractive)
else
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them as root (there is no sudo here), then run this again:" >&2
  echo "  apt-get update && ${install[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
"${run[@]}" apt-get update
"${run[@]}" "${install[@]}"
