#!/usr/bin/env bash
# Builds the release of one target and packs it with CPack into dist/:
#   linux    glowfield-<version>-linux-<processor>.tar.gz (programs, examples,
#            framework package, README and licence), glowfield_<version>_<arch>.deb
#            (the programs) and libglowfield-dev_<version>_<arch>.deb (the framework)
#   arm64    the same for Linux arm64, cross-compiled with Debian's toolchain
#   windows  glowfield-<version>-windows-x86_64.zip: the programs with SDL2.dll,
#            README.txt and LICENSE.txt, and in sdk/ the framework for MinGW-w64
#            with SDL2's own development files and the starter
#   web      glowfield-<version>-web.zip (the pages, README.txt and LICENSE, and
#            in sdk/ the framework and SDL2 for Emscripten, the page template
#            and the starter) and the same files in dist/glowfield-web/
#
#   bash scripts/build.sh TARGET
#   bash scripts/build.sh --version    prints the version, nothing else
#
# Installs what is missing (scripts/lib/targets.sh names it). SDL2 for Windows
# and the web is built from Debian's source once, into the cache
# (GLOWFIELD_CACHE, default ~/.cache/glowfield), and reused while Debian's
# SDL2 stays the same. The build folder is the preset's: build/dist,
# build/dist-arm64, build/windows (its tests included) or build/web.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/common.sh

target=${1:-}
if [ "$target" = --version ]; then
  glowfield_version
  exit 0
fi
if [ -z "$target" ] || [ -z "${glowfield_dist_preset[$target]+set}" ]; then
  echo "usage: $0 linux|arm64|windows|web | --version" >&2
  exit 2
fi
preset=${glowfield_dist_preset[$target]}
build=build/$preset
log() { printf '[build %s] %s\n' "$target" "$*" >&2; }
elapsed() { echo "$(($(date +%s) - $1)) s"; }

t=$(date +%s)
bash scripts/deps.sh linux package "$target"
log "packages checked in $(elapsed "$t")"

if [ "$target" = web ]; then
  # Debian's emcc runs its JavaScript tools with the node on PATH; one that
  # is not Debian's own does not look in Debian's module folder by itself.
  # The prebuilt cache that Debian ships is used as it is.
  export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
  unset EM_CACHE
fi

configure=()
if [ -n "${glowfield_sdl2_dir[$target]+set}" ]; then
  source scripts/lib/sdl2-source.sh
  sdl2_build_cached "$target"
  configure+=(-DSDL2_DIR="$glowfield_cache/${glowfield_sdl2_dir[$target]}/lib/cmake/SDL2")
fi

t=$(date +%s)
read -r -a cmake <<<"${glowfield_cmake[$target]}"
"${cmake[@]}" --preset "$preset" "${configure[@]}" >/dev/null
cmake --build --preset "$preset"
log "built in $(elapsed "$t")"

# CPack computes the Debian packages' Depends with dpkg-shlibdeps, which
# looks at the libraries of the packages' architecture.
deb_arch=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
if [ -n "$deb_arch" ] && [ "$deb_arch" != "$(dpkg --print-architecture)" ]; then
  export DEB_HOST_ARCH=$deb_arch
fi
work=$(mktemp -d "$PWD/$build/cpack.XXXXXX")
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
mkdir -p dist
made=$(find "$work" -maxdepth 1 -type f \( -name '*.tar.gz' -o -name '*.deb' -o -name '*.zip' \))
[ -n "$made" ] || { log "CPack made nothing:"; cat "$work/cpack.log" >&2; exit 1; }
for f in $made; do
  rm -f "dist/${f##*/}"
  mv "$f" dist/
  log "wrote dist/${f##*/}"
done

if [ "$target" = web ]; then
  rm -rf dist/glowfield-web
  # What the zip holds: the pages and, in sdk/, the kit.
  for component in web dev; do
    cmake --install "$build" --component "$component" --prefix dist/glowfield-web >/dev/null
  done
  log "wrote dist/glowfield-web/:" dist/glowfield-web/*
fi
