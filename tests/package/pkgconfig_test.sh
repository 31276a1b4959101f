#!/usr/bin/env bash
# A build without CMake on the installed framework, as small pixel programs
# are built: the starter template compiled and linked with one line,
#   g++ main.cpp $(pkg-config --cflags --libs glowfield)
# against an installed prefix (or the system's, for the Debian packages),
# then its window checked pixel by pixel under Xvfb by the starter's own
# window test.
#
#   bash tests/package/pkgconfig_test.sh <tests-build> <prefix> [<pkg-config dir>]
#
#   tests-build      a build of this project with examples_starter_test built
#   prefix           where the framework is installed
#   pkg-config dir   where its glowfield.pc is, when not in pkg-config's own
#                    search path (PKG_CONFIG_PATH is set to it alone)
#
# Ends with "N passed, N failed".
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/common.sh"
tests_build=$(realpath "${1:?usage: $0 <tests-build> <prefix> [<pkg-config dir>]}")
prefix=$(realpath "${2:?usage: $0 <tests-build> <prefix> [<pkg-config dir>]}")
if [ -n "${3:-}" ]; then
  export PKG_CONFIG_PATH=$3
else
  unset PKG_CONFIG_PATH
fi
version=$(glowfield_version)

log() { printf '[pkg-config] %s\n' "$*" >&2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

found_in_prefix() {
  local pc_version include
  pc_version=$(pkg-config --modversion glowfield) || return 1
  [ "$pc_version" = "$version" ] || { log "pkg-config says version $pc_version"; return 1; }
  # The headers' folder, wherever the .pc file lies, is the prefix's.
  include=$(pkg-config --variable=includedir glowfield)
  [ "$(realpath "$include")" = "$prefix/include" ] || { log "includedir is $include"; return 1; }
  [ -f "$include/glowfield/glowfield.h" ] || { log "$include has no glowfield/glowfield.h"; return 1; }
}
passes "pkg-config finds glowfield $version in $prefix" found_in_prefix || { tally_summary; exit 1; }

# SDL2 after the framework's libraries, each before those it uses (draw
# through platform and image, platform's screenshot and replay checks
# through image, images saved through files).
link_order() {
  local libs
  libs=$(pkg-config --libs glowfield)
  [[ $libs =~ -lglowfield_draw\ +-lglowfield_platform\ +-lglowfield_image\ +-lglowfield_files\ +-lglowfield_geometry\ .*-lSDL2( |$) ]] ||
    { log "pkg-config --libs glowfield: $libs"; return 1; }
}
check "pkg-config --libs glowfield: draw, platform, image, files, geometry, then SDL2" link_order

# A copy, as a user's own program would be: nothing of it lies in this tree.
cp "$root/templates/starter/main.cpp" "$work/main.cpp"
one_line_build() {
  # shellcheck disable=SC2046 # the flags are meant to be split
  (cd "$work" && g++ main.cpp $(pkg-config --cflags --libs glowfield) -o starter) >"$work/build.log" 2>&1 ||
    { cat "$work/build.log" >&2; return 1; }
}
if passes "g++ main.cpp \$(pkg-config --cflags --libs glowfield) builds the starter" one_line_build; then
  GLOWFIELD_STARTER_PROGRAM=$work/starter ctest --test-dir "$tests_build" -R '^Starter\.' \
    --output-on-failure --no-tests=error --output-junit "$work/junit.xml" >&2 || true
  tally_junit "$work/junit.xml"
  # The same variables as a CMake build: the starter's own replay test, run
  # by hand.
  replays() {
    cp -r "$root/templates/starter/tests" "$work/tests"
    GLOWFIELD_REPLAY=$work/tests/play.txt "$work/starter" 2>"$work/replay.log" ||
      { cat "$work/replay.log" >&2; return 1; }
  }
  check "the pkg-config starter replays its session and passes its checks" replays
fi

tally_summary
