#!/usr/bin/env bash
# What a build gets when it names no type, read from its compile commands
# (configured only, nothing is compiled):
#   - a game that takes Glowfield through add_subdirectory and names no type:
#     the framework's own sources optimised, the game's own left as CMake
#     leaves them; with a type named (Debug), the framework follows it;
#   - the starter template on its own: a Release build when no type is
#     named, the type named otherwise, none forced with a multi-config
#     generator.
#
#   build_type_test.sh <source tree>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

configure() { # <name> <source folder> <cmake options...>
  local name=$1 src=$2
  shift 2
  cmake -S "$src" -B "$work/$name" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$@" >"$work/$name.log" 2>&1 ||
    { cat "$work/$name.log" >&2; exit 1; }
}

# The compile command of every source whose path matches the extended
# regular expression, one a line.
commands() { # <name> <regex>
  grep '"command":' "$work/$1/compile_commands.json" | grep -E -- " -c [^ ]*$2[^ ]*\"" || true
}

# Every command of those sources holds each of the flags, or none of them.
expect() { # <name> <regex> has|lacks <flags...>
  local name=$1 regex=$2 mode=$3 flag all wrong how bad=0
  shift 3
  all=$(commands "$name" "$regex")
  if [ -z "$all" ]; then
    echo "FAIL $name: no compile command for $regex"
    failed=1
    return
  fi
  for flag in "$@"; do
    if [ "$mode" = has ]; then
      wrong=$(grep -vF -- " $flag " <<<"$all" || true) how=without
    else
      wrong=$(grep -F -- " $flag " <<<"$all" || true) how=with
    fi
    if [ -n "$wrong" ]; then
      echo "FAIL $name: $(wc -l <<<"$wrong") of $regex $how $flag, such as ${wrong%%$'\n'*}"
      bad=1
    fi
  done
  if [ "$bad" -eq 0 ]; then
    echo "ok   $name: $(wc -l <<<"$all") of $regex $mode $*"
  else
    failed=1
  fi
}

expect_type() { # <name> <type, empty for none>
  local got
  got=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$work/$1/CMakeCache.txt")
  if [ "$got" = "$2" ]; then
    echo "ok   $1: CMAKE_BUILD_TYPE is '$2'"
  else
    echo "FAIL $1: CMAKE_BUILD_TYPE is '$got', not '$2'"
    failed=1
  fi
}

framework="$root/(platform|geometry|image|draw)/"
game="$here/consumer/"

configure game-untyped "$here/consumer" -G Ninja -DGLOWFIELD_SUBDIR="$root"
expect_type game-untyped ""
expect game-untyped "$framework" has -O3 -DNDEBUG
expect game-untyped "$game" lacks -O3 -DNDEBUG

configure game-debug "$here/consumer" -G Ninja -DGLOWFIELD_SUBDIR="$root" -DCMAKE_BUILD_TYPE=Debug
expect game-debug "$framework" has -g
expect game-debug "$framework" lacks -O3 -DNDEBUG

configure starter-untyped "$root/templates/starter" -G Ninja -DGLOWFIELD_SUBDIR="$root"
expect_type starter-untyped Release
expect starter-untyped "$root/templates/starter/" has -O3 -DNDEBUG

configure starter-debug "$root/templates/starter" -G Ninja -DGLOWFIELD_SUBDIR="$root" -DCMAKE_BUILD_TYPE=Debug
expect_type starter-debug Debug
expect starter-debug "$root/templates/starter/" lacks -O3 -DNDEBUG

configure starter-multi "$root/templates/starter" -G "Ninja Multi-Config" -DGLOWFIELD_SUBDIR="$root"
expect_type starter-multi ""

exit "$failed"
