#!/usr/bin/env bash
# The arm64 tarball as a user meets it: the README's two blocks for arm64
# (CMake with the toolchain file the tarball carries, and pkg-config), run
# as written in a folder holding only the tarball and, as `mygame`, a
# program of this test's own (tarball_program/), with an empty HOME and
# nothing else in the environment but an X display (Xvfb). Each build must
# take Glowfield from the tarball and make an AArch64 program, and each run
# under qemu-aarch64 must end with status 0 having saved the exact frame
# its code draws.
#
#   bash tests/arm64/tarball_sdk_test.sh <tarball>
#
# Ends with "N passed, N failed".
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/common.sh"
tarball=$(realpath "${1:?usage: $0 <tarball>}")
triple=aarch64-linux-gnu

log() { printf '[arm64-tarball-sdk] %s\n' "$*" >&2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run=$work/run
mkdir -p "$run" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
cp "$tarball" "$run/"
cp -r "$root/tests/arm64/tarball_program" "$run/mygame"

cmake_block=$(doc_block "$root/README.md" tests/arm64/tarball_sdk_test.sh 1)
pkgconfig_block=$(doc_block "$root/README.md" tests/arm64/tarball_sdk_test.sh 2)
shown() {
  grep -q -- '-DCMAKE_TOOLCHAIN_FILE=.*/aarch64-linux-gnu.cmake' <<<"$cmake_block" &&
    grep -q '^qemu-aarch64 ' <<<"$cmake_block" && grep -q 'pkg-config' <<<"$pkgconfig_block" &&
    grep -q '^qemu-aarch64 ' <<<"$pkgconfig_block" ||
    { log "README.md's blocks for this test: '$cmake_block' and '$pkgconfig_block'"; return 1; }
}
passes "README.md shows a CMake block and a pkg-config block for arm64, each run under qemu-aarch64" \
  shown || { tally_summary; exit 1; }

# Runs one block in the folder, on a private X server, in an environment
# holding nothing but PATH, an empty HOME and the runtime folder SDL2 wants.
run_block() {
  local name=$1 block=$2
  printf '%s\n' 'set -e' "$block" >"$work/$name.sh"
  (cd "$run" && env -i PATH="$PATH" HOME="$work/home" TMPDIR="${TMPDIR:-/tmp}" \
    XDG_RUNTIME_DIR="$work/runtime" timeout 600 xvfb-run -a -s "-screen 0 640x480x24" \
    bash "$work/$name.sh") >"$work/$name.log" 2>&1 ||
    { log "status $?:"; tail -n 40 "$work/$name.log" >&2; return 1; }
}
aarch64() {
  local machine
  machine=$("$triple-readelf" -h "$1" | awk -F: '/Machine:/ {gsub(/^ +/, "", $2); print $2}')
  [ "$machine" = AArch64 ] || { log "$1: machine '$machine'"; return 1; }
}
from_the_tarball() {
  local cache_file=$run/mygame/build-arm64/CMakeCache.txt
  grep -qxE "Glowfield_DIR:[A-Z]+=$run/glowfield-[0-9.]+-linux-arm64/lib/$triple/cmake/Glowfield" \
    "$cache_file" || { log "took $(grep '^Glowfield_DIR' "$cache_file")"; return 1; }
}
# The frame main.cpp draws, as 8-bit RGB rows: ground (30, 60, 90), the box
# (250, 120, 0) over columns 8-23 of rows 8-19, and row 40's ramp (4x, 255, 0).
expected_frame() {
  python3 -c '
import sys
out = bytearray()
for y in range(48):
    for x in range(64):
        if y == 40: out += bytes((4 * x, 255, 0))
        elif 8 <= x < 24 and 8 <= y < 20: out += bytes((250, 120, 0))
        else: out += bytes((30, 60, 90))
sys.stdout.buffer.write(out)'
}
expected_frame >"$work/expected.rgb"
saved_the_frame() {
  [ -f "$run/shot.png" ] || { log "no shot.png"; return 1; }
  convert "$run/shot.png" -depth 8 rgb:"$work/shot.rgb" &&
    [ "$(identify -format '%wx%h' "$run/shot.png")" = 64x48 ] &&
    cmp "$work/expected.rgb" "$work/shot.rgb" ||
    { log "shot.png is not the frame main.cpp draws"; return 1; }
}

t=$(date +%s)
if passes "README.md's CMake block cross-builds the program against the tarball and runs it under qemu-aarch64" \
  run_block cmake "$cmake_block"; then
  check "it took Glowfield from the tarball" from_the_tarball
  check "its program is AArch64 code" aarch64 "$run/mygame/build-arm64/starter"
  check "under qemu-aarch64 it saved the exact frame it draws" saved_the_frame
fi
log "the CMake block in $(($(date +%s) - t)) s"

t=$(date +%s)
rm -f "$run/shot.png"
if passes "README.md's pkg-config block cross-builds the program against the tarball and runs it under qemu-aarch64" \
  run_block pkgconfig "$pkgconfig_block"; then
  check "its program is AArch64 code" aarch64 "$run/mygame-arm64"
  check "under qemu-aarch64 it saved the exact frame it draws" saved_the_frame
fi
log "the pkg-config block in $(($(date +%s) - t)) s"

tally_summary
