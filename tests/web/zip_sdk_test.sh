#!/usr/bin/env bash
# The web zip as a new user meets it: unpacked into an empty folder, the
# starter in its sdk and a game of this test's own (sdk_program/, with a PNG
# in its assets) are configured and built with exactly the lines its
# README.txt shows, with an empty HOME, no project cache and nothing else in
# the environment. Both must take Glowfield and SDL2 from the zip. Another
# Emscripten release than the sdk's stops the configure with a message
# naming both; a configure without emcmake, with one saying to use it. The pages are served with README.txt's own command and
# checked in headless Chromium (sdk.test.js): their exact pictures, mouse
# and keys through DevTools, Escape's status 0, and the one line a page
# shows from file://, without its .wasm, with a broken one, without WebGL.
#
#   bash tests/web/zip_sdk_test.sh <zip>
#
# README.md's block for the web runs as written too, in a folder of its own.
# Ends with "N passed, N failed".
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/common.sh"
zip=$(realpath "${1:?usage: $0 <zip>}")

log() { printf '[web-zip-sdk] %s\n' "$*" >&2; }

work=$(mktemp -d)
# The servers' process ids, one a line: they are started in subshells.
cleanup() {
  local pid
  for pid in $(cat "$work/servers" 2>/dev/null); do
    kill "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
unpacked=$work/zip
mkdir "$unpacked" "$work/home"
(cd "$unpacked" && cmake -E tar xf "$zip")

# --- the steps README.txt shows ----------------------------------------------------
# Its indented command lines.
sed -n 's/^ \{2,\}\(\(export\|emcmake\|cmake\|python3\) .*\)$/\1/p' "$unpacked/README.txt" >"$work/commands"
environment_line=$(grep '^export ' "$work/commands" || true)
configure_line=$(grep '^emcmake cmake ' "$work/commands" || true)
build_line=$(grep '^cmake --build ' "$work/commands" || true)
serve_zip_line=$(grep -x 'python3 -m http.server 8000 --bind 127.0.0.1' "$work/commands" || true)
serve_build_line=$(grep '^python3 .* --directory build$' "$work/commands" || true)
documented() {
  [ "$environment_line" = "export NODE_PATH=/usr/share/nodejs" ] &&
    [ "$(grep -c '^emcmake cmake ' "$work/commands")" -eq 1 ] && [ "$build_line" = "cmake --build build" ] &&
    [ "$configure_line" = "emcmake cmake -S <project> -B build -DGlowfield_DIR=<zip>/sdk/lib/cmake/Glowfield" ] &&
    [ -n "$serve_zip_line" ] && [ "$serve_build_line" = "$serve_zip_line --directory build" ] ||
    { log "README.txt shows: $(cat "$work/commands")"; return 1; }
}
passes "README.txt shows the environment line, one configure line, one build line and the serve commands" \
  documented || { tally_summary; exit 1; }

# Runs README.txt's lines (<zip> and <project> filled in, the port where
# given) in the current folder with bash, in an environment holding nothing
# but PATH and an empty HOME.
run_lines() {
  local project=$1 script=$work/lines.$RANDOM
  shift
  printf '%s\n' 'set -e' "$@" | sed -e "s|<zip>|$unpacked|g" -e "s|<project>|$project|g" >"$script"
  env -i PATH="$PATH" HOME="$work/home" TMPDIR="${TMPDIR:-/tmp}" bash "$script"
}

# Configures and builds one project in its own folder, as README.txt says.
built() {
  local name=$1 project=$2
  mkdir -p "$work/$name"
  (cd "$work/$name" && run_lines "$project" "$environment_line" "$configure_line" "$build_line") \
    >"$work/$name.log" 2>&1 || { tail -n 40 "$work/$name.log" >&2; return 1; }
}
# Both packages from the zip: Glowfield and the SDL2 in its sdk.
from_the_zip() {
  local cache_file=$work/$1/build/CMakeCache.txt package
  for package in Glowfield SDL2; do
    grep -qxE "${package}_DIR:[A-Z]+=$unpacked/sdk/lib/cmake/$package" "$cache_file" ||
      { log "$1 took $(grep "^${package}_DIR" "$cache_file")"; return 1; }
  done
}
# The page and its files: starter.html with starter.js and .wasm; the
# game's index.html with tiles.js, .wasm and the packed assets, tiles.data.
has_page() {
  local f
  for f in "${@:2}"; do
    [ -s "$work/$1/build/$f" ] || { log "$1: no build/$f"; return 1; }
  done
}

# A project of the test's own, as a user's would be: a copy, outside any tree.
cp -r "$root/tests/web/sdk_program" "$work/tiles-source"
ok=0
if passes "the starter configured and built against the unpacked zip with README.txt's lines" \
  built starter "$unpacked/sdk/starter"; then
  check "the starter took Glowfield and SDL2 from the zip's sdk" from_the_zip starter
  passes "the starter's build holds starter.html, .js and .wasm" \
    has_page starter starter.html starter.js starter.wasm && ok=$((ok + 1))
fi
if passes "a game of the test's own configured and built against the unpacked zip with README.txt's lines" \
  built tiles "$work/tiles-source"; then
  check "the game took Glowfield and SDL2 from the zip's sdk" from_the_zip tiles
  passes "the game's build holds its page, .js, .wasm and its assets packed in tiles.data" \
    has_page tiles index.html tiles.js tiles.wasm tiles.data && ok=$((ok + 1))
fi

# Another Emscripten release than the sdk's: the configure stops, naming
# both. The toolchain file reports the release in EMSCRIPTEN_VERSION, and
# takes it as given when set.
built_with=$(sed -n 's/.*built with Emscripten \([0-9][0-9.]*[0-9]\).*/\1/p' \
  "$unpacked/sdk/lib/cmake/Glowfield/GlowfieldConfig.cmake")
other_release() {
  local version=$1 word=$2 status=0
  mkdir -p "$work/emscripten-$version"
  (cd "$work/emscripten-$version" &&
    run_lines "$unpacked/sdk/starter" "$environment_line" "$configure_line -DEMSCRIPTEN_VERSION=$version") \
    >"$work/emscripten-$version.log" 2>&1 || status=$?
  local text
  text=$(tr -s ' \n' ' ' <"$work/emscripten-$version.log")
  [ "$status" -ne 0 ] && [[ $text == *"was built with Emscripten $built_with and works with that release only; this build uses Emscripten $version, which is too $word"* ]] ||
    { log "status $status:"; tail -n 20 "$work/emscripten-$version.log" >&2; return 1; }
}
check "the sdk names its Emscripten release" test -n "$built_with"
if [ -n "$built_with" ]; then
  older=$(awk -F. '{ if ($3 > 0) print $1 "." $2 "." $3 - 1; else print $1 "." $2 - 1 ".99" }' <<<"$built_with")
  newer=$(awk -F. '{ print $1 "." $2 "." $3 + 1 }' <<<"$built_with")
  check "with Emscripten $older the configure stops: too old, naming both releases" other_release "$older" old
  check "with Emscripten $newer the configure stops: too new, naming both releases" other_release "$newer" new
fi

# --- README.md's block for the web, as written -------------------------------------
# In a folder holding only the zip and, as mygame, a copy of the starter: all
# but its last line (the server, started below with the others).
readme_block=$(doc_block "$root/README.md" tests/web/zip_sdk_test.sh 1)
readme_serve_line=$(tail -n 1 <<<"$readme_block")
readme_built() {
  [[ $readme_serve_line == "python3 -m http.server 8000 "* ]] ||
    { log "README.md's block ends with: $readme_serve_line"; return 1; }
  mkdir "$work/readme" && cp "$zip" "$work/readme/" && cp -r "$unpacked/sdk/starter" "$work/readme/mygame" &&
    printf '%s\n' 'set -e' "$(sed '$d' <<<"$readme_block")" >"$work/readme.sh" &&
    (cd "$work/readme" && env -i PATH="$PATH" HOME="$work/home" TMPDIR="${TMPDIR:-/tmp}" bash "$work/readme.sh") \
      >"$work/readme.log" 2>&1 || { tail -n 40 "$work/readme.log" >&2; return 1; }
}
readme_ok=0
passes "README.md's block for the web builds the starter from the zip as written" readme_built || readme_ok=1

# A build that is not Emscripten's is told to use emcmake.
native_build() {
  local status=0
  mkdir -p "$work/native"
  (cd "$work/native" && run_lines "$unpacked/sdk/starter" "${configure_line#emcmake }") >"$work/native.log" 2>&1 ||
    status=$?
  [ "$status" -ne 0 ] &&
    [[ $(tr -s ' \n' ' ' <"$work/native.log") == *"this build does not use Emscripten: configure it with emcmake cmake"* ]] ||
    { log "status $status:"; tail -n 20 "$work/native.log" >&2; return 1; }
}
check "without emcmake the configure stops, saying to use it" native_build

[ "$ok" -eq 2 ] || { log "not both pages built: the browser tests do not run"; tally_summary; exit 1; }

# --- broken pages: the game's folder without its .wasm, and with a junk one --------
broken=$work/broken
cp -r "$work/tiles/build" "$broken"
rm "$broken/tiles.wasm"
cp "$broken/index.html" "$broken/missing.html"
cp "$broken/tiles.js" "$broken/junk.js"
printf 'this is not WebAssembly\n' >"$broken/junk.wasm"
sed 's/"tiles\.js"/"junk.js"/' "$broken/index.html" >"$broken/junk.html"
# Its script missing, and its packed assets.
sed 's/"tiles\.js"/"gone.js"/' "$broken/index.html" >"$broken/nojs.html"
sed 's/tiles\.data/gone.data/g' "$broken/tiles.js" >"$broken/nodata.js"
sed 's/"tiles\.js"/"nodata.js"/' "$broken/index.html" >"$broken/nodata.html"

# --- served with README.txt's command, on ports of their own -------------------------
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
# Serves folder $2 with README.txt's line $3 from folder $1; prints the URL.
serve() {
  local from=$1 folder=$2 line=$3 port
  port=$(free_port)
  line=${line/ 8000 / $port }
  (cd "$from" && exec env -i PATH="$PATH" HOME="$work/home" bash -c "exec $line") >"$work/serve-$port.log" 2>&1 &
  echo $! >>"$work/servers"
  for _ in $(seq 100); do
    if python3 -c "import urllib.request, sys; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null; then
      echo "http://127.0.0.1:$port/"
      return 0
    fi
    sleep 0.1
  done
  log "the server for $folder did not answer: $(cat "$work/serve-$port.log")"
  return 1
}
mkdir "$work/broken-root"
mv "$broken" "$work/broken-root/build"
urls_ok=0
starter_url=$(serve "$work/starter" starter "$serve_build_line") &&
  tiles_url=$(serve "$work/tiles" tiles "$serve_build_line") &&
  broken_url=$(serve "$work/broken-root" broken "$serve_build_line") || urls_ok=$?
check "README.txt's serve command serves the builds on 127.0.0.1" test "$urls_ok" -eq 0
[ "$urls_ok" -eq 0 ] || { tally_summary; exit 1; }
# The zip's own folder as README.txt says, from inside it.
zip_url=$(serve "$unpacked" zip "$serve_zip_line") || zip_url=
zip_index() {
  [ -n "$zip_url" ] &&
    python3 -c "import urllib.request; import sys; sys.exit(0 if b'glowfield.js' in urllib.request.urlopen('$zip_url').read() else 1)"
}
check "README.txt's serve command, run in the unpacked zip, serves Glowfield's page at /" zip_index
# README.md's last line serves the starter's page with its .wasm.
readme_served() {
  local url
  url=$(serve "$work/readme" readme "$readme_serve_line") &&
    python3 -c "
import sys, urllib.request
page = urllib.request.urlopen('${url}starter.html').read()
wasm = urllib.request.urlopen('${url}starter.wasm').read()
sys.exit(0 if b'starter.js' in page and wasm[:4] == b'\\0asm' else 1)"
}
[ "$readme_ok" -ne 0 ] || check "README.md's block serves starter.html and its .wasm" readme_served

# --- the pages in Chromium ---------------------------------------------------------------
status=0
GLOWFIELD_SDK_STARTER_URL=$starter_url GLOWFIELD_SDK_TILES_URL=$tiles_url \
  GLOWFIELD_SDK_BROKEN_URL=$broken_url GLOWFIELD_SDK_ZIP=$unpacked \
  node --test --test-reporter=tap --test-reporter-destination=stdout \
  --test-reporter=tap --test-reporter-destination="$work/sdk.tap" "$root/tests/web/sdk.test.js" >&2 ||
  status=$?
tally_tap "$work/sdk.tap" "$status"

tally_summary
