#!/usr/bin/env bash
# Builds the consumer fixture (a game with its own platform/screen.h and
# geometry/raster.h) against Glowfield and runs it on SDL2's offscreen driver:
# it must build, draw exactly and end with status 0.
#
#   consumer_test.sh prefix <install prefix>     find_package
#   consumer_test.sh subdir <source tree>        add_subdirectory
#   consumer_test.sh fetch <source tree>         FetchContent
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mode=$1
where=$2
case $mode in
  prefix) option=-DCMAKE_PREFIX_PATH=$where ;;
  subdir) option=-DGLOWFIELD_SUBDIR=$where ;;
  fetch) option=-DGLOWFIELD_FETCH_DIR=$where ;;
  *) echo "usage: $0 prefix|subdir|fetch <folder>" >&2; exit 2 ;;
esac

build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
cmake -S "$here/consumer" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$option" >"$build/configure.log" ||
  { cat "$build/configure.log"; exit 1; }
cmake --build "$build" >"$build/build.log" || { cat "$build/build.log"; exit 1; }

status=0
out=$(SDL_VIDEODRIVER=offscreen "$build/consumer") || status=$?
echo "$out"
[ "$status" -eq 0 ] && [ "$out" = "own screen: drawn, sized" ]
