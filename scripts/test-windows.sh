#!/usr/bin/env bash
# Builds the Windows zip (scripts/build.sh windows) and tests the Windows build
# under Wine: the cross-compiled tests, the real glowfield.exe from the zip in
# Xvfb (its picture, the close request, the fatal-error path), then programs
# built from the zip's sdk as its README.txt says (tests/windows/zip_sdk_test.sh).
#
# Environment: GLOWFIELD_WINEPREFIX, the Wine prefix to use (default:
# <cache>/wine-x86_64), beside scripts/build.sh's.
#
# Ends with one line, "N passed, N failed", over all of it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/common.sh
tally_stage
root=$PWD
zip=glowfield-$(glowfield_version)-windows-x86_64.zip
triple=x86_64-w64-mingw32

log() { printf '[test-windows] %s\n' "$*" >&2; }
elapsed() { echo "$(($(date +%s) - $1)) s"; }

tally_step bash scripts/build.sh windows || exit 1
# The native side of the Wine test: its X11 tooling and GoogleTest.
bash scripts/deps.sh linux linux-test windows-test

export WINEPREFIX=${GLOWFIELD_WINEPREFIX:-$glowfield_cache/wine-x86_64}
export WINEARCH=win64
# Wine's own chatter off, but for the loader's errors (a missing DLL).
export WINEDEBUG=-all,err+module
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER

# Everything temporary lives here and goes at the end, whatever happens.
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  # Wine must not outlive the tests: end the programs and the server.
  timeout 30 wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
at_exit cleanup
mkdir "$work/runtime" "$work/xvfb" "$work/tmp"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
# Wine's server keeps its socket folder in TMPDIR and leaves it behind.
export TMPDIR=$work/tmp

# --- the zip, unpacked ----------------------------------------------------------
# Unpacked where the wine preset looks for glowfield.exe.
unpacked=$root/build/windows-zip
zip_check() {
  local f
  rm -rf "$unpacked"
  mkdir -p "$unpacked"
  (cd "$unpacked" && cmake -E tar xf "$root/dist/$zip")
  # The licence travels with the programs, with Windows line ends.
  sed 's/$/\r/' LICENSE | cmp - "$unpacked/LICENSE.txt" ||
    { log "$zip has no LICENSE.txt with the project's licence"; return 1; }
  for f in glowfield.exe SDL2.dll README.txt sdk/lib/cmake/Glowfield/GlowfieldConfig.cmake \
    sdk/lib/libglowfield_platform.a sdk/lib/libglowfield_draw.a sdk/include/glowfield/screen.h \
    sdk/lib/cmake/SDL2/SDL2Config.cmake sdk/bin/SDL2.dll sdk/starter/CMakeLists.txt \
    SDL2_mixer.dll sdk/bin/SDL2_mixer.dll sdk/lib/cmake/SDL2_mixer/SDL2_mixerConfig.cmake \
    sdk/mingw-w64-x86_64.cmake; do
    [ -f "$unpacked/$f" ] || { log "the zip has no $f"; return 1; }
  done
}
status=0
zip_check || status=$?
tally_check "$status"

# --- the Wine prefix, made once ------------------------------------------------
# No crash dialog (a crash would wait for a click forever) and no window
# management by Wine's X11 driver (it then draws the frame itself, and closing
# a window takes milliseconds instead of two seconds without a window manager).
if [ ! -f "$WINEPREFIX/.glowfield-ready" ]; then
  t=$(date +%s)
  log "making the Wine prefix $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  # No display and no Mono or Gecko: nothing may ask a question.
  (
    unset DISPLAY
    export WINEDLLOVERRIDES='mscoree=;mshtml='
    timeout 300 wine wineboot -i >/dev/null 2>&1
    timeout 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null
    timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null
    timeout 120 wineserver -w
  )
  touch "$WINEPREFIX/.glowfield-ready"
  log "Wine prefix made in $(elapsed "$t")"
fi

# --- an X server for the tests that open a window ------------------------------
xvfb_dir=$work/xvfb
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$xvfb_dir/display" \
  >"$xvfb_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$xvfb_dir/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$xvfb_dir/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$xvfb_dir/display" ] || { log "Xvfb did not start"; exit 1; }
DISPLAY=":$(head -n1 "$xvfb_dir/display")"
export DISPLAY

# One wineserver for all the tests: each program then starts in a second or
# two. Wine's own services start with the first program, inherit its output
# and take its display: start them here, or CTest would wait for them to
# close the pipe of the first test it runs.
timeout 30 wineserver -p
timeout 120 wine cmd /c exit </dev/null >/dev/null 2>&1

# --- the cross-compiled tests, under Wine ---------------------------------------
t=$(date +%s)
log "tests of the Windows build under Wine (DISPLAY=$DISPLAY)"
# How many tests of a JUnit file failed, and how many of those printed
# nothing at all.
failures() {
  perl -0777 -ne '
    my ($all, $silent) = (0, 0);
    while (/<testcase [^>]*status="fail"[^>]*>(.*?)<\/testcase>/sg) {
      my ($out) = $1 =~ /<system-out>(.*?)<\/system-out>/s;
      $all++;
      $silent++ unless defined $out && $out =~ /\S/;
    }
    print "$all $silent\n"' "$1"
}
ctest --preset windows --output-junit "$work/unit.xml" </dev/null || true
tally_junit "$work/unit.xml"
# Wine has been seen, once in many runs, to end a program at start-up with no
# output at all; the tests themselves are deterministic. Only that exact
# symptom earns a second run: when every failure is such a silent one, they
# run once more, and their second result counts.
if [ -f "$work/unit.xml" ]; then
  read -r failed silent <<<"$(failures "$work/unit.xml")"
  if [ "$failed" -gt 0 ] && [ "$failed" -eq "$silent" ]; then
    log "running again the $failed tests that ended without printing anything (a Wine start-up failure)"
    tally_failed=$((tally_failed - failed))
    ctest --preset windows --rerun-failed --output-junit "$work/rerun.xml" </dev/null || true
    tally_junit "$work/rerun.xml"
  fi
else
  log "the tests under Wine did not run"
fi
log "tests under Wine: $(elapsed "$t")"

# --- glowfield.exe from the zip under Wine, driven by a native test -------------
t=$(date +%s)
if tally_step cmake --preset wine >/dev/null && tally_step cmake --build --preset wine --target wine_program_test; then
  # Each case starts its own Xvfb.
  env -u DISPLAY ctest --preset wine --output-junit "$work/wine.xml" || true
  tally_junit "$work/wine.xml"
fi
log "glowfield.exe under Wine: $(elapsed "$t")"

# --- programs built from the zip's sdk as its README.txt says --------------------
t=$(date +%s)
zip_sdk_status=0
bash tests/windows/zip_sdk_test.sh "dist/$zip" 2>&1 | tee "$work/zip-sdk.log" >&2 || zip_sdk_status=$?
tally_log "$work/zip-sdk.log" "$zip_sdk_status"
log "programs from the zip's sdk under Wine: $(elapsed "$t")"

tally_summary
