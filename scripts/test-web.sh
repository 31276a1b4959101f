#!/usr/bin/env bash
# Builds the web pages (scripts/build.sh web) and tests them in Debian's
# Chromium, headless, with WebGL on its software rasteriser: the program's
# picture at every pixel, the examples under real mouse and key events, the
# fatal path, a session of Paint recorded there and replayed. Then pages built
# from the zip's sdk alone, as its README.txt says (tests/web/zip_sdk_test.sh).
# Then the in-process tests (the fast tier: the drawing kit, the platform
# layer, the shading, every example's replays), built with Emscripten (the
# web-tests preset) and run case by case in the same browser through
# tests/web/run-wasm.js; then CInput under the browser's input events (the
# edits' order, key repeat, the mouse in a resized page).
# Then the benchmark: the shading time per frame in the browser next to the
# native build's, and the browser's frame rates. Ends with the line
# "N passed, N failed" and a non-zero status when anything failed.
#
# Environment, beside scripts/build.sh's:
#   GLOWFIELD_CHROMIUM   the browser (default: /usr/bin/chromium)
#   GLOWFIELD_WEB_SHOTS  where the tests' screenshots go (default: build/web-tests/shots)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/common.sh
tally_stage

log() { printf '[test-web] %s\n' "$*" >&2; }
elapsed() { echo "$(($(date +%s) - $1)) s"; }
start=$(date +%s)

tally_step bash scripts/build.sh web || exit 1

# --- what the tests and the native side of the benchmark need ----------------------
t=$(date +%s)
bash scripts/deps.sh linux linux-test web-test
# The test driver's packages, exactly as locked; never a browser of their own.
export PUPPETEER_SKIP_DOWNLOAD=1
stamp=$(sha256sum tests/web/package-lock.json | cut -d' ' -f1)
if [ "$(cat tests/web/node_modules/.glowfield-stamp 2>/dev/null || true)" != "$stamp" ]; then
  (cd tests/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error) ||
    { log "npm ci failed: the tests cannot run"; exit 1; }
  echo "$stamp" >tests/web/node_modules/.glowfield-stamp
fi
log "packages checked in $(elapsed "$t")"

work=$(mktemp -d)
at_exit 'rm -rf "$work"'
# The browser's sound library keeps its runtime folder here, not in /tmp.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

# --- the zip: the pages of dist/glowfield-web, nothing else ---------------------------
zip=dist/glowfield-$(glowfield_version)-web.zip
status=0
diff -u <(cd dist/glowfield-web && find . -type f | sed 's|^\./||' | sort) \
  <(cmake -E tar tf "$zip" | grep -v '/$' | sort) || status=$?
[ "$status" -ne 0 ] || log "$zip holds the files of dist/glowfield-web and nothing else"
tally_check "$status"
status=0
{ cmake -E chdir "$work" cmake -E tar xf "$PWD/$zip" LICENSE && cmp LICENSE "$work/LICENSE"; } || status=$?
[ "$status" -ne 0 ] || log "$zip carries the project's LICENSE"
tally_check "$status"

# --- the browser tests ------------------------------------------------------------------
t=$(date +%s)
export GLOWFIELD_WEB_DIR=$PWD/dist/glowfield-web
export GLOWFIELD_WEB_SHOTS=${GLOWFIELD_WEB_SHOTS:-$PWD/build/web-tests/shots}
# TAP on the console, a line a test, and into a file to count them.
status=0
node --test --test-reporter=tap --test-reporter-destination=stdout \
  --test-reporter=tap --test-reporter-destination="$work/results.tap" \
  tests/web/program.test.js tests/web/examples.test.js tests/web/games.test.js \
  tests/web/record.test.js || status=$?
tally_tap "$work/results.tap" "$status"
log "browser tests in $(elapsed "$t"); screenshots in $GLOWFIELD_WEB_SHOTS"

# --- games of one's own from the zip's sdk ----------------------------------------------
# Built from the unpacked zip alone with its README.txt's lines and served as
# it says (tests/web/zip_sdk_test.sh), then checked in the same browser.
t=$(date +%s)
status=0
bash tests/web/zip_sdk_test.sh "$zip" 2>&1 | tee "$work/zip-sdk.log" >&2 || status=$?
tally_log "$work/zip-sdk.log" "$status"
log "pages built from the zip's sdk in $(elapsed "$t")"

# --- the in-process tests in the browser ----------------------------------------------
# Their SDL2 is the one that scripts/build.sh web put in the cache. One
# browser serves every run, each in a fresh page of its own that the server
# beside it opens: a browser a case would cost about a second of CPU each,
# and a DevTools client a case a few tenths of a second.
t=$(date +%s)
unset EM_CACHE
if tally_step cmake --preset web-tests >/dev/null && tally_step cmake --build --preset web-tests; then
  log "web-tests built in $(elapsed "$t")"
  t=$(date +%s)
  node tests/web/run-wasm.js --browser "$work/browser" &
  browser=$!
  at_exit "kill $browser 2>/dev/null; wait $browser 2>/dev/null"
  for _ in $(seq 300); do
    [ ! -s "$work/browser" ] && kill -0 "$browser" 2>/dev/null || break
    sleep 0.1
  done
  if [ -s "$work/browser" ]; then
    GLOWFIELD_WEB_BROWSER=$(cat "$work/browser") ctest --preset web-tests -L fast \
      --output-junit "$work/web-tests.xml" || true
    tally_junit "$work/web-tests.xml"
  else
    log "the shared browser did not start"
    tally_failed=$((tally_failed + 1))
  fi
  kill "$browser" 2>/dev/null || true
  wait "$browser" 2>/dev/null || true
  log "in-process tests in the browser in $(elapsed "$t")"

  # CInput under the browser's own input events: the input window that
  # web-tests built, in a page of the test's own.
  t=$(date +%s)
  status=0
  GLOWFIELD_WEB_TESTS_DIR=$PWD/build/web-tests/web node --test --test-reporter=tap \
    --test-reporter-destination=stdout --test-reporter=tap \
    --test-reporter-destination="$work/input.tap" tests/web/input.test.js || status=$?
  tally_tap "$work/input.tap" "$status"
  log "input in the browser in $(elapsed "$t")"
fi

# --- the benchmark ----------------------------------------------------------------------
# The same timing programs, built natively (the baseline build of the loop, in
# the release preset's build) and for the page: the shading, and a few
# drawing calls beside their floors; then the frame rates in the browser.
t=$(date +%s)
bench=0
{
  cmake --preset release >/dev/null &&
    cmake --build --preset release --target glowfield_shade_frame glowfield_draw_frame >/dev/null &&
    echo "native:  $(build/release/bench/glowfield_shade_frame)" &&
    build/release/bench/glowfield_draw_frame | sed 's/^/native:  /' &&
    GLOWFIELD_WEB_DIR=$PWD/build/web/web node tests/web/bench.js 3
} || bench=$?
[ "$bench" -eq 0 ] || log "the benchmark failed (status $bench)"
tally_check "$bench"
log "benchmark in $(elapsed "$t")"

log "web stage in $(elapsed "$start")"
tally_summary
