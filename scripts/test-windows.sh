#!/usr/bin/env bash
# Builds the Windows zip (scripts/windows-build.sh) and tests the Windows build
# under Wine: the cross-compiled unit tests, the real glowfield.exe from the
# zip in Xvfb (its picture, the close request, the fatal-error path), then
# programs built from the zip's sdk as its README.txt says
# (tests/windows/zip_sdk_test.sh).
#
# Environment, beside windows-build.sh's:
#   GLOWFIELD_WINEPREFIX   Wine prefix to use (default: <cache>/wine-x86_64)
#   GLOWFIELD_TEST_JOBS    parallel tests (default: nproc)
#
# Ends with one line, "N passed, N failed", over both runs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/common.sh
root=$PWD
zip=glowfield-$(glowfield_version)-windows-x86_64.zip

log() { printf '[test-windows] %s\n' "$*" >&2; }
elapsed() { echo "$(($(date +%s) - $1)) s"; }

if ! tally_step bash scripts/windows-build.sh; then
  tally_summary || exit
fi
# The native side of the Wine test: its X11 tooling and GoogleTest.
bash scripts/deps.sh

cache=${GLOWFIELD_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/glowfield}
jobs=${GLOWFIELD_TEST_JOBS:-$(nproc)}
export WINEPREFIX=${GLOWFIELD_WINEPREFIX:-$cache/wine-x86_64}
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
trap cleanup EXIT
mkdir "$work/runtime" "$work/xvfb" "$work/tmp"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
# Wine's server keeps its socket folder in TMPDIR and leaves it behind.
export TMPDIR=$work/tmp

# --- the zip, unpacked ----------------------------------------------------------
zip_check() {
  unpacked=$root/build/wine-zip
  rm -rf "$unpacked"
  mkdir -p "$unpacked"
  (cd "$unpacked" && cmake -E tar xf "$root/dist/$zip")
  # The licence travels with the programs, with Windows line ends.
  sed 's/$/\r/' LICENSE | cmp - "$unpacked/LICENSE.txt" ||
    { log "$zip has no LICENSE.txt with the project's licence"; return 1; }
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

# --- an X server for the unit tests that open a window -------------------------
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

# --- the unit tests, cross-compiled, under Wine ----------------------------------
t=$(date +%s)
log "unit tests under Wine (DISPLAY=$DISPLAY)"
# The failed tests of a JUnit file, one a line: "silent<TAB>name" for a test
# that printed nothing at all, "failed<TAB>name" for any other failure.
failed_tests() {
  perl -0777 -ne '
    while (/<testcase name="([^"]*)"[^>]*status="fail"[^>]*>(.*?)<\/testcase>/sg) {
      my ($name, $body) = ($1, $2);
      my ($out) = $body =~ /<system-out>(.*?)<\/system-out>/s;
      $out = "" unless defined $out;
      my %entity = (quot => "\"", apos => "\x27", lt => "<", gt => ">", amp => "&");
      $name =~ s/&(quot|apos|lt|gt|amp);/$entity{$1}/g;
      printf "%s\t%s\n", ($out =~ /\S/ ? "failed" : "silent"), $name;
    }' "$1"
}

# A CTest regular expression that matches exactly this name.
exact_name() {
  printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\\.*+?^$(){}|]/\\&/g')"
}

unit_status=0
ctest --preset windows --parallel "$jobs" --output-junit "$work/unit.xml" || unit_status=$?
tally_junit "$work/unit.xml"
# Wine has been seen, once in many runs, to end a program at start-up with no
# output at all; the tests themselves are deterministic. Only that exact
# symptom earns a second run, named here; a second failure of any kind counts.
retried=0
while IFS=$'\t' read -r kind name; do
  [ "$kind" = silent ] || continue
  retried=$((retried + 1))
  log "retrying $name: it ended without printing anything (a Wine start-up failure)"
  if ctest --preset windows -R "$(exact_name "$name")" --output-junit "$work/retry.xml" \
    </dev/null &&
    [ -z "$(failed_tests "$work/retry.xml")" ]; then
    tally_passed=$((tally_passed + 1))
    tally_failed=$((tally_failed - 1))
  else
    log "$name failed again: counted as failed"
  fi
done < <(failed_tests "$work/unit.xml" 2>/dev/null || true)
[ "$retried" -eq 0 ] || log "tests retried after a silent start-up failure: $retried"
[ -f "$work/unit.xml" ] || log "unit tests under Wine did not run (status $unit_status)"
log "unit tests under Wine: $(elapsed "$t")"

# --- glowfield.exe from the zip under Wine, driven by a native test -------------
t=$(date +%s)
if tally_step cmake -S . -B build/wine -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DGLOWFIELD_BUILD_BENCHMARKS=OFF -DGLOWFIELD_BUILD_EXAMPLES=OFF \
  -DGLOWFIELD_WINDOWS_PROGRAM="$unpacked/glowfield.exe" >/dev/null &&
  tally_step cmake --build build/wine --target wine_program_test; then
  # Each case starts its own Xvfb.
  (unset DISPLAY && ctest --test-dir build/wine -L '^platform$' --output-on-failure \
    --no-tests=error --timeout 180 --parallel "$jobs" --output-junit "$work/wine.xml") || true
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
