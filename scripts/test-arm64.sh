#!/usr/bin/env bash
# Builds the arm64 tarball (scripts/arm64-build.sh) and tests the arm64 build
# under qemu-aarch64 against a native Xvfb:
#   1. the generated code: the shading loop takes two square roots at a time
#      (fsqrt on v.2d), with no fused multiply-add;
#   2. the cross-built test suite (unit, framework, shading paths and the
#      system tests of the real program), each test under the emulator, as are
#      the programs they start;
#   3. glowfield from the tarball: its picture at every pixel, the close
#      request (status 0) and a failing SDL_Init (the error line, status 1).
# Ends with "N passed, N failed"; exits non-zero when anything failed.
#
# The reliability runs (soak, storm, hostile input, memcheck) stay on the
# native build: they measure figures, and Valgrind does not run arm64 code.
#
# Environment, beside arm64-build.sh's:
#   GLOWFIELD_TEST_JOBS    parallel tests (default: nproc)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/common.sh
root=$PWD

log() { printf '[test-arm64] %s\n' "$*" >&2; }
elapsed() { echo "$(($(date +%s) - $1)) s"; }

bash scripts/arm64-build.sh
# The native side: the X server the tests start and the tool that clicks.
bash scripts/deps.sh xvfb xauth xdotool

jobs=${GLOWFIELD_TEST_JOBS:-$(nproc)}
triple=aarch64-linux-gnu
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -m 700 "$tmp/runtime"
export XDG_RUNTIME_DIR=$tmp/runtime
# Each window test starts its own Xvfb; the others pick their own driver.
unset DISPLAY SDL_VIDEODRIVER SDL_RENDER_DRIVER GLOWFIELD_TEST_PROGRAM

# --- 1. the shading loop in the generated code ----------------------------------
shade=build/arm64/app/CMakeFiles/glowfield_shade.dir/shade_fast.cpp.o
"$triple-objdump" -d --no-show-raw-insn "$shade" >"$tmp/shade.s"
roots=$(grep -cE $'\tfsqrt\tv[0-9]+\\.2d' "$tmp/shade.s" || true)
fused=$(grep -cE $'\tf(n?m(add|sub)|ml[as])\t' "$tmp/shade.s" || true)
log "shading code: $roots x fsqrt v.2d, $fused fused multiply-adds:"
grep -E $'\tfsqrt\t' "$tmp/shade.s" | sed 's/^/    /' >&2
status=0
[ "$roots" -gt 0 ] && [ "$fused" -eq 0 ] || status=1
[ "$status" -eq 0 ] || log "FAILED: the shading loop is not vectorised as it should be"
tally_check "$status"

# --- 2. the test suite under the emulator ---------------------------------------------
t=$(date +%s)
log "arm64 test suite under qemu-aarch64"
status=0
ctest --preset arm64 --parallel "$jobs" --output-junit "$tmp/suite.xml" || status=$?
tally_junit "$tmp/suite.xml"
log "arm64 test suite: $(elapsed "$t") (ctest status $status)"

# --- 3. glowfield from the tarball ------------------------------------------------------
t=$(date +%s)
name=glowfield-$(glowfield_version)-linux-arm64
mkdir "$tmp/unpacked"
tar -C "$tmp/unpacked" -xzf "dist/$name.tar.gz"
log "glowfield from dist/$name.tar.gz"
status=0
GLOWFIELD_TEST_PROGRAM=$tmp/unpacked/$name/bin/glowfield \
  ctest --preset arm64 --parallel "$jobs" --output-junit "$tmp/release.xml" \
  -R '^(CommandLine/SystemWindow|SystemFatalUnshimmed)\.' || status=$?
tally_junit "$tmp/release.xml"
log "glowfield from the tarball: $(elapsed "$t") (ctest status $status)"

cd "$root"
tally_summary
