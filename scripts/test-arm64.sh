#!/usr/bin/env bash
# Builds the arm64 release (scripts/build.sh arm64) and the arm64 build with
# its tests (preset arm64), and tests them under qemu-aarch64 against a
# native Xvfb:
#   1. the programs in the tarball: AArch64 code that needs nothing beyond
#      SDL2 and the C and C++ runtimes;
#   2. the cross-built test suite (unit, framework, shading paths and the
#      system tests of the real program), each test under the emulator, as
#      are the programs they start, and the shading's generated code (two
#      square roots at a time, no fused multiply-add);
#   3. glowfield from the tarball: its picture at every pixel, the close
#      request (status 0) and a failing SDL_Init (the error line, status 1);
#   4. a program of the test's own cross-built against the tarball alone
#      with README.md's lines (CMake with the tarball's toolchain file, and
#      pkg-config) and run under qemu-aarch64.
# Ends with "N passed, N failed"; exits non-zero when anything failed.
#
# The reliability runs (soak, storm, hostile input, memcheck) stay on the
# native build: they measure figures, and Valgrind does not run arm64 code.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/common.sh
tally_stage

log() { printf '[test-arm64] %s\n' "$*" >&2; }
elapsed() { echo "$(($(date +%s) - $1)) s"; }
triple=aarch64-linux-gnu
name=glowfield-$(glowfield_version)-linux-arm64

tally_step bash scripts/build.sh arm64 || exit 1
# The native side: the X server the tests start and the tool that clicks.
bash scripts/deps.sh linux linux-test arm64 arm64-test
t=$(date +%s)
{ tally_step cmake --preset arm64 >/dev/null && tally_step cmake --build --preset arm64; } || exit 1
log "arm64 build with its tests in $(elapsed "$t")"

tmp=$(mktemp -d)
at_exit 'rm -rf "$tmp"'
mkdir -m 700 "$tmp/runtime"
export XDG_RUNTIME_DIR=$tmp/runtime
# Each window test starts its own Xvfb; the others pick their own driver.
unset DISPLAY SDL_VIDEODRIVER SDL_RENDER_DRIVER GLOWFIELD_TEST_PROGRAM

# --- 1. the programs in the tarball ---------------------------------------------
mkdir "$tmp/unpacked"
tar -C "$tmp/unpacked" -xzf "dist/$name.tar.gz"
programs_check() {
  local f machine lib status=0
  for f in "$tmp/unpacked/$name"/bin/*; do
    machine=$("$triple-readelf" -h "$f" | awk -F: '/Machine:/ {gsub(/^ +/, "", $2); print $2}')
    [ "$machine" = AArch64 ] || { log "$f: machine '$machine', expected AArch64"; status=1; }
    for lib in $("$triple-readelf" -d "$f" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
      case "$lib" in
        libSDL2-2.0.so.0 | libstdc++.so.6 | libm.so.6 | libgcc_s.so.1 | libc.so.6) ;;
        *)
          log "$f needs $lib, beyond SDL2 and the C and C++ runtimes"
          status=1
          ;;
      esac
    done
  done
  return "$status"
}
status=0
programs_check || status=$?
[ "$status" -ne 0 ] || log "the tarball's programs: AArch64, needing SDL2 and the C and C++ runtimes alone"
tally_check "$status"

# --- 2. the test suite under the emulator ---------------------------------------------
t=$(date +%s)
log "arm64 test suite under qemu-aarch64"
status=0
ctest --preset arm64 --output-junit "$tmp/suite.xml" || status=$?
tally_junit "$tmp/suite.xml"
log "arm64 test suite: $(elapsed "$t") (ctest status $status)"

# --- 3. glowfield from the tarball ------------------------------------------------------
t=$(date +%s)
log "glowfield from dist/$name.tar.gz"
status=0
GLOWFIELD_TEST_PROGRAM=$tmp/unpacked/$name/bin/glowfield \
  ctest --preset arm64 --output-junit "$tmp/release.xml" \
  -R '^(CommandLine/SystemWindow|SystemFatalUnshimmed)\.' || status=$?
tally_junit "$tmp/release.xml"
log "glowfield from the tarball: $(elapsed "$t") (ctest status $status)"

# --- 4. a program of one's own against the tarball ---------------------------------------
# README.md's blocks for arm64 as written, with the tarball alone
# (tests/arm64/tarball_sdk_test.sh).
t=$(date +%s)
status=0
bash tests/arm64/tarball_sdk_test.sh "dist/$name.tar.gz" 2>&1 | tee "$tmp/tarball-sdk.log" >&2 || status=$?
tally_log "$tmp/tarball-sdk.log" "$status"
log "programs of one's own against the tarball: $(elapsed "$t")"

tally_summary
