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
sed 's/$/\r/' >dist/windows/README.txt <<'TEXT'
Glowfield for Windows (x86_64)

Glowfield opens a 600 x 600 window titled "Glowfield" and shades every pixel
by its distance from the centre, frame after frame, until the window is closed.

To run it:
  1. Unpack the whole zip into a folder; keep SDL2.dll beside glowfield.exe.
  2. Open a console there (Command Prompt or PowerShell) and run:
       glowfield.exe
  3. Close the window to end the program.

It is a console program: it prints nothing unless something goes wrong, and
then only one line, such as "Error in CSDL::Init : ...", and exits with
status 1 (see it with "echo %ERRORLEVEL%" in Command Prompt, or "$LASTEXITCODE"
in PowerShell). After the window has been closed the status is 0.

Other programs in the folder are small examples built on
the same framework: glowfield_lines.exe (drag with the left mouse button to
draw a line, right button to wipe) and glowfield_boxes.exe (drag with the left
button for a filled box, the right button for an outline). They run the same
way.

The sdk folder is for building programs of your own on the framework with
MinGW-w64 and CMake: its headers, static libraries and CMake package, beside
SDL2's development files. Point CMake at it with
  -DCMAKE_PREFIX_PATH=<unpacked folder>/sdk
and use find_package(Glowfield CONFIG REQUIRED) with the targets
Glowfield::framework and Glowfield::main; sdk/starter holds a small program
to start from. Such a program needs SDL2.dll beside it, and the MinGW
runtime DLLs unless it is linked with -static.

Glowfield is free software under the zlib licence: see LICENSE.txt. SDL2 is
under the same licence: see sdk/share/licenses/SDL2/LICENSE.txt.

Needs 64-bit Windows 7 or later with a graphics driver that SDL2 can use
(Direct3D 9 or 11, or OpenGL). Double-clicking glowfield.exe works too; the
console then closes with the program.
TEXT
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

# The framework for MinGW-w64 users, with the SDL2 it was built against.
sdk=dist/windows/sdk
cmake --install "$bin" --prefix "$sdk" --component dev >/dev/null
mkdir -p "$sdk/bin" "$sdk/lib/cmake" "$sdk/share/licenses"
cp -r "$sdl2_prefix/include/SDL2" "$sdk/include/"
cp "$sdl2_prefix/lib/libSDL2.dll.a" "$sdl2_prefix/lib/libSDL2main.a" "$sdk/lib/"
cp -r "$sdl2_prefix/lib/cmake/SDL2" "$sdk/lib/cmake/"
cp -r "$sdl2_prefix/share/licenses/SDL2" "$sdk/share/licenses/"
# SDL2's CMake package names the DLL in bin/.
cp dist/windows/SDL2.dll "$sdk/bin/"
cp -r templates/starter "$sdk/starter"
for f in "$sdk/lib/cmake/Glowfield/GlowfieldConfig.cmake" "$sdk/lib/libglowfield_platform.a" \
  "$sdk/lib/libglowfield_geometry.a" "$sdk/include/glowfield/screen.h" \
  "$sdk/lib/cmake/SDL2/SDL2Config.cmake"; do
  [ -f "$f" ] || { log "the sdk has no $f"; exit 1; }
done

rm -f dist/glowfield-*windows-x86_64.zip
(cd dist/windows && cmake -E tar cf "../$zip" --format=zip -- *)
log "wrote dist/$zip:" dist/windows/*
