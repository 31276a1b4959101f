#!/usr/bin/env bash
# Installs Debian or Ubuntu packages that are missing, skipping those already
# there.
#
#   scripts/deps.sh            what building and testing Glowfield natively needs
#   scripts/deps.sh NAME...    each NAME a set of scripts/lib/targets.sh (linux,
#                              linux-test, windows, windows-test, ...), `all` of
#                              them, or a Debian package
#
# As root it installs them; otherwise through sudo when there is one. Without
# either it names what is missing, prints the commands to run as root and
# exits 1, having changed nothing. A package of another architecture
# ("libsdl2-dev:arm64") brings that architecture into dpkg first.
set -euo pipefail
here=${BASH_SOURCE[0]%/*}
[ "$here" != "${BASH_SOURCE[0]}" ] || here=.
glowfield_root=$(cd "$here/.." && pwd)
source "$glowfield_root/scripts/lib/targets.sh"

[ $# -gt 0 ] || set -- linux linux-test
packages=()
# The words of a set, over all its lines.
add_set() {
  local words
  read -r -d '' -a words <<<"${glowfield_packages[$1]}" || true
  packages+=("${words[@]}")
}
for name in "$@"; do
  if [ "$name" = all ]; then
    for set in "${!glowfield_packages[@]}"; do add_set "$set"; done
  elif [ -n "${glowfield_packages[$name]+set}" ]; then
    add_set "$name"
  else
    packages+=("$name")
  fi
done

missing=()
for p in "${packages[@]}"; do
  [[ " ${missing[*]} " == *" $p "* ]] && continue
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Architectures that dpkg does not know yet.
arches=()
for p in "${missing[@]}"; do
  [[ $p == *:* ]] || continue
  arch=${p##*:}
  [ "$arch" = "$(dpkg --print-architecture)" ] && continue
  dpkg --print-foreign-architectures | grep -qx "$arch" && continue
  [[ " ${arches[*]} " == *" $arch "* ]] || arches+=("$arch")
done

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
  for arch in "${arches[@]}"; do echo "  dpkg --add-architecture $arch" >&2; done
  echo "  apt-get update && ${install[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
for arch in "${arches[@]}"; do "${run[@]}" dpkg --add-architecture "$arch"; done
"${run[@]}" apt-get update
"${run[@]}" "${install[@]}"
