#!/usr/bin/env bash
# Cross-builds Glowfield for 64-bit Windows on Debian 12 and packs
# dist/glowfield-<version>-windows-x86_64.zip: glowfield.exe, the examples,
# SDL2.dll, README.txt and LICENSE.txt, and in sdk/ the framework for MinGW-w64
# (headers, static libraries, CMake package) with SDL2's own development files.
#
#   bash scripts/windows-build.sh             builds and packs
#   bash scripts/windows-build.sh --version   prints the version, nothing else
#
# Installs what is missing (MinGW-w64, CMake, Wine, Xvfb…, with sudo when not
# root), takes SDL2's source from Debian's own source package and cross-builds
# it once into a cache folder outside the source tree, reused while Debian's
# SDL2 version stays the same.
#
# Environment:
#   GLOWFIELD_CACHE   cache folder (default: ${XDG_CACHE_HOME:-~/.cache}/glowfield)
#   GLOWFIELD_JOBS    parallel build jobs (default: nproc)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/common.sh
root=$PWD
if [ "${1:-}" = --version ]; then
  glowfield_version
  exit 0
fi
version=$(glowfield_version)
zip=glowfield-$version-windows-x86_64.zip

triple=x86_64-w64-mingw32
cache=${GLOWFIELD_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/glowfield}
sdl2_prefix=$cache/sdl2-$triple
jobs=${GLOWFIELD_JOBS:-$(nproc)}
# Bump when the way SDL2 is built here changes, so old caches are rebuilt.
recipe=2

log() { printf '[windows-build] %s\n' "$*" >&2; }
elapsed() { echo "$(($(date +%s) - $1)) s"; }

. scripts/lib/sdl2-source.sh

# --- packages -----------------------------------------------------------------
packages=(
  # cross build
  g++-mingw-w64-x86-64 mingw-w64-x86-64-dev binutils-mingw-w64-x86-64
  cmake ninja-build dpkg-dev googletest
  # running the Windows build: Wine in a real X server
  wine wine64 xvfb xauth x11-utils xdotool imagemagick
  libgl1 libgl1-mesa-dri libxrandr2 libxrender1 libxcursor1 libxi6
  libxinerama1 libxcomposite1 libxfixes3 libxxf86vm1
)
t=$(date +%s)
bash scripts/deps.sh "${packages[@]}"
log "packages checked in $(elapsed "$t")"

# --- SDL2, cross-built once ------------------------------------------------------
sdl2_build_cached Windows "$sdl2_prefix" "$recipe" "$jobs" \
  cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF

# --- Glowfield ----------------------------------------------------------------------
t=$(date +%s)
export GLOWFIELD_CACHE=$cache
cmake --preset windows -DSDL2_DIR="$sdl2_prefix/lib/cmake/SDL2" >/dev/null
cmake --build --preset windows --parallel "$jobs"
log "Glowfield built in $(elapsed "$t")"

bin=build/windows
exe=$bin/glowfield.exe

# --- the zip -------------------------------------------------------------------------
rm -rf dist/windows
mkdir -p dist/windows
cp "$exe" "$bin/SDL2.dll" dist/windows/
# CRLF, for Notepad on older Windows.
sed 's/$/\r/' cmake/windows-zip-README.txt >dist/windows/README.txt
sed 's/$/\r/' LICENSE >dist/windows/LICENSE.txt
# The example programs, when there are any, run from the same folder.
for ex in "$bin"/examples/*.exe; do
  if [ -e "$ex" ]; then cp "$ex" dist/windows/; fi
done
# SDL_main.h renames the programs' main to SDL_main; SDL2main's main calls it.
for f in dist/windows/*.exe; do
  if ! "$triple-nm" "$f" | grep -c ' T SDL_main$' >/dev/null; then
    log "$f: no SDL_main, so its entry does not come from SDL2main"
    exit 1
  fi
done
# Debug symbols stay in the build tree.
"$triple-strip" --strip-unneeded dist/windows/*.exe dist/windows/*.dll

# Console programs whose only DLLs are SDL2.dll and Windows' own.
for f in dist/windows/*.exe dist/windows/*.dll; do
  if [[ $f == *.exe ]]; then
    subsystem=$("$triple-objdump" -p "$f" | awk '/^Subsystem/ {print $2}')
    if [ "$subsystem" != 00000003 ]; then
      log "$f: PE subsystem $subsystem, expected 3 (Windows CUI)"
      exit 1
    fi
  fi
  for dll in $("$triple-objdump" -p "$f" | awk '/DLL Name:/ {print $3}'); do
    case "${dll,,}" in
      sdl2.dll | kernel32.dll | user32.dll | gdi32.dll | winmm.dll | imm32.dll | ole32.dll | \
        oleaut32.dll | version.dll | advapi32.dll | setupapi.dll | shell32.dll | msvcrt.dll) ;;
      *)
        log "$f needs $dll, which Windows does not have"
        exit 1
        ;;
    esac
  done
done

# The framework for MinGW-w64 users, with the SDL2 it was built against, the
# toolchain file and the starter: all from the install rules.
sdk=dist/windows/sdk
cmake --install "$bin" --prefix "$sdk" --component dev >/dev/null
for f in "$sdk/lib/cmake/Glowfield/GlowfieldConfig.cmake" "$sdk/lib/libglowfield_platform.a" \
  "$sdk/lib/libglowfield_geometry.a" "$sdk/include/glowfield/screen.h" \
  "$sdk/lib/cmake/SDL2/SDL2Config.cmake" "$sdk/mingw-w64-x86_64.cmake" "$sdk/starter/CMakeLists.txt"; do
  [ -f "$f" ] || { log "the sdk has no $f"; exit 1; }
done

rm -f dist/glowfield-*windows-x86_64.zip
(cd dist/windows && cmake -E tar cf "../$zip" --format=zip -- *)
log "wrote dist/$zip:" dist/windows/*
