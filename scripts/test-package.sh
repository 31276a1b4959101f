#!/usr/bin/env bash
# The framework as other projects use it, and the Linux release:
#   1. the release (scripts/build.sh linux): tarball and Debian packages;
#   2. `cmake --install` into a temporary prefix: exactly the expected files,
#      the same ones the tarball holds;
#   3. the starter template built against that prefix with find_package alone,
#      through add_subdirectory, and through FetchContent from this checkout
#      (no network); each starter's window checked pixel by pixel under Xvfb;
#   3b. the starter built with one g++ line and pkg-config, its window checked
#      likewise (tests/package/pkgconfig_test.sh);
#   4. which versions the package says it is compatible with;
#   5. lintian on the Debian packages, and, as root, the packages installed
#      with apt-get: glowfield from the PATH, pixel-exact, the starter built
#      against /usr with CMake and with pkg-config, what dpkg -L lists, then
#      apt-get remove.
# Ends with "N passed, N failed[, N skipped]"; exits non-zero on a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/common.sh
tally_stage
root=$PWD
version=$(glowfield_version)

log() { printf '[test-package] %s\n' "$*" >&2; }

bash scripts/deps.sh linux linux-test package package-test

tmp=$(mktemp -d)
installed_debs=()
cleanup() {
  # Packages this run installed go again, also when it stops half-way.
  if [ ${#installed_debs[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq "${installed_debs[@]}" >/dev/null 2>&1 || true
  fi
  rm -rf "$tmp"
}
at_exit cleanup
# Whatever the builds and tests make for a moment goes with it.
export TMPDIR=$tmp/tmp XDG_RUNTIME_DIR=$tmp/runtime
mkdir -m 700 "$TMPDIR" "$XDG_RUNTIME_DIR"

# --- 1. the release ------------------------------------------------------------
# Nothing below can run without these two builds: a failure ends the stage.
release_build=build/dist
passes "the release built and packed" bash scripts/build.sh linux || exit 1
processor=$(uname -m)
arch=$(dpkg --print-architecture)
tarball=dist/glowfield-$version-linux-$processor.tar.gz
deb=dist/glowfield_${version}_$arch.deb
devdeb=dist/libglowfield-dev_${version}_$arch.deb
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$release_build/CMakeCache.txt")

# The window tests, the starter's and the program's own, from the release
# preset's build.
tests_build=build/release
build_window_tests() {
  cmake --preset release >/dev/null &&
    cmake --build --preset release --target examples_starter_test app_window_test
}
passes "the window tests built" build_window_tests || exit 1

# Runs the starter's window test against one starter program.
starter_window() {
  local program=$1 junit=$2
  GLOWFIELD_STARTER_PROGRAM=$program ctest --test-dir "$tests_build" -R '^Starter\.' \
    --output-on-failure --no-tests=error --output-junit "$junit" || true
  tally_junit "$junit"
}

# --- 2. the install and the tarball --------------------------------------------
prefix=$tmp/prefix
# Stripped, as the release's programs are.
cmake --install "$release_build" --prefix "$prefix" --strip >/dev/null

# The examples' names, one a line, from their sources: examples/<name>.cpp
# is installed as bin/glowfield-<name>, with its manual page.
example_names() {
  local f
  for f in examples/*.cpp; do
    f=${f##*/}
    echo "${f%.cpp}"
  done
}

expected_files() {
  local h
  example_names | sed 's|^|bin/glowfield-|'
  printf '%s\n' bin/glowfield share/doc/glowfield/README.md share/doc/glowfield/LICENSE \
    "$libdir/libglowfield_platform.a" "$libdir/libglowfield_geometry.a" "$libdir/libglowfield_image.a" \
    "$libdir/libglowfield_draw.a" "$libdir/libglowfield_files.a" "$libdir/libglowfield_audio.a" \
    "$libdir/pkgconfig/glowfield.pc" share/glowfield/sounds/saved.wav
  for h in GlowfieldConfig GlowfieldConfigVersion GlowfieldTargets GlowfieldTargets-release GlowfieldWebPage GlowfieldReplay; do
    echo "$libdir/cmake/Glowfield/$h.cmake"
  done
  for h in include/glowfield/*.h; do echo "include/glowfield/${h##*/}"; done
  for h in docs/man/*.1; do echo "share/man/man1/${h##*/}.gz"; done
  for h in docs/*.md docs/*.png; do echo "share/doc/glowfield/$h"; done
}
expected_files | sort >"$tmp/expected"
(cd "$prefix" && find . -type f -o -type l) | sed 's|^\./||' | sort >"$tmp/installed"
check "the install holds exactly the programs, headers, libraries, CMake package and docs" \
  diff -u "$tmp/expected" "$tmp/installed"
check "the installed LICENSE is the project's" cmp LICENSE "$prefix/share/doc/glowfield/LICENSE"

# The README's and the docs' links to each other and to the pictures lead to
# installed files (a link's #anchor aside). Links into the rest of the
# source tree (tests/README.md) are for those who have it.
broken_links() {
  local doc link target status=0
  for doc in README.md docs/*.md; do
    while read -r link; do
      target=$(realpath -m --relative-to=. "$(dirname "$doc")/${link%%#*}")
      case $target in README.md | docs/*) ;; *) continue ;; esac
      if [ ! -e "$1/$target" ]; then
        echo "$doc links to $link, which is not installed"
        status=1
      fi
    done < <(grep -oE '\]\([^)#][^)]*\)' "$doc" | sed 's/^](//; s/)$//' | grep -v '^[a-z]*:' || true)
  done
  return "$status"
}
check "the installed README's and docs' links to each other and to the pictures lead to installed files" \
  broken_links "$prefix/share/doc/glowfield"

top=glowfield-$version-linux-$processor
mkdir "$tmp/tarball"
tar -xzf "$tarball" -C "$tmp/tarball"
check "$tarball holds one folder, $top" test "$(ls -A "$tmp/tarball")" = "$top"
check "$tarball holds the install, byte for byte" diff -r "$prefix" "$tmp/tarball/$top"

# --- 3. the starter, three ways ----------------------------------------------------
# A copy, as a user's own project would be: nothing of it lies in this tree.
cp -r templates/starter "$tmp/starter"
consumer() {
  local name=$1
  shift
  cmake -S "$tmp/starter" -B "$tmp/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >"$tmp/$name.log" 2>&1 &&
    cmake --build "$tmp/build-$name" >>"$tmp/$name.log" 2>&1 ||
    { cat "$tmp/$name.log" >&2; return 1; }
}
# What a build has linked: the one program and the framework's two libraries,
# none of Glowfield's own programs, tests or benchmarks.
only_the_framework() {
  local b=$1 built
  built=$(ninja -C "$b" -t targets all | sed -n 's/^\([^:]*\): CXX_\(EXECUTABLE\|STATIC_LIBRARY\)_LINKER.*/\1/p' |
    sed 's|.*/||' | sort | tr '\n' ' ')
  [ "$built" = "libglowfield_audio.a libglowfield_draw.a libglowfield_files.a libglowfield_geometry.a libglowfield_image.a libglowfield_platform.a starter " ] ||
    { log "$b builds: $built"; return 1; }
  local tests
  tests=$(ctest --test-dir "$b" -N | sed -n 's/^ *Test *#[0-9]*: //p' | tr '\n' ' ')
  [ "$tests" = "starter_replay " ] || { log "$b has tests: $tests"; return 1; }
}
# The starter's own test: its session replayed headless, its pictures checked.
starter_replay() {
  ctest --test-dir "$1" --output-on-failure >"$tmp/replay.log" 2>&1 || { cat "$tmp/replay.log" >&2; return 1; }
}
# The same test sees a drawing call change: it fails with the frame and the
# pixels that differ, and leaves the diff picture beside the expected one.
starter_replay_catches_a_change() {
  local changed="$tmp/starter-changed"
  rm -rf "$changed" && cp -r templates/starter "$changed"
  sed -i 's/FillRect(40, 40, 240, 160,/FillRect(40, 40, 241, 160,/' "$changed/main.cpp"
  cmake -S "$changed" -B "$changed/build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >"$tmp/changed.log" 2>&1 &&
    cmake --build "$changed/build" >>"$tmp/changed.log" 2>&1 || { cat "$tmp/changed.log" >&2; return 1; }
  ! ctest --test-dir "$changed/build" --output-on-failure >"$tmp/changed.log" 2>&1 || { log "the change passed"; return 1; }
  grep -q "frame 4: 120 pixels differ" "$tmp/changed.log" || { cat "$tmp/changed.log" >&2; return 1; }
  [ -s "$changed/tests/play-4.diff.png" ] && [ -s "$changed/tests/play-4.actual.png" ]
}
nothing_points_into_the_checkout() {
  ! grep -rlF "$root" "$1" >&2
}

if passes "starter configured and built against the installed package" \
  consumer installed -DCMAKE_PREFIX_PATH="$prefix"; then
  check "the installed package was the one found" \
    grep -qxF "Glowfield_DIR:PATH=$prefix/$libdir/cmake/Glowfield" "$tmp/build-installed/CMakeCache.txt"
  check "nothing in the installed starter's build points into the checkout" \
    nothing_points_into_the_checkout "$tmp/build-installed"
  starter_window "$tmp/build-installed/starter" "$tmp/junit-installed.xml"
  check "the installed starter's replay test passes" starter_replay "$tmp/build-installed"
  check "the installed starter's replay test fails with a diff picture when a rectangle grows" \
    starter_replay_catches_a_change -DCMAKE_PREFIX_PATH="$prefix"
fi

if passes "starter configured and built with Glowfield through add_subdirectory" \
  consumer subdir -DGLOWFIELD_SUBDIR="$root"; then
  check "add_subdirectory builds only the framework" only_the_framework "$tmp/build-subdir"
  starter_window "$tmp/build-subdir/starter" "$tmp/junit-subdir.xml"
  check "the starter's replay test passes through add_subdirectory" starter_replay "$tmp/build-subdir"
fi

if passes "starter configured and built with Glowfield through FetchContent, disconnected" \
  consumer fetched -DGLOWFIELD_FETCH_DIR="$root" -DFETCHCONTENT_FULLY_DISCONNECTED=ON; then
  check "FetchContent builds only the framework" only_the_framework "$tmp/build-fetched"
  starter_window "$tmp/build-fetched/starter" "$tmp/junit-fetched.xml"
  check "the starter's replay test passes through FetchContent" starter_replay "$tmp/build-fetched"
fi

# A game with platform/ and geometry/ folders of its own, against the
# installed package (the tree's own tests take it through add_subdirectory
# and FetchContent).
check "a game with its own platform/screen.h and geometry/raster.h builds and draws on the installed package" \
  bash tests/package/consumer_test.sh prefix "$prefix"

# --- 3b. a build with pkg-config instead of CMake (tests/package/pkgconfig_test.sh) ---
pkgconfig_build() {
  local status=0
  bash tests/package/pkgconfig_test.sh "$tests_build" "$@" 2>&1 | tee "$tmp/pkgconfig.log" >&2 || status=$?
  tally_log "$tmp/pkgconfig.log" "$status"
}
pkgconfig_build "$prefix" "$prefix/$libdir/pkgconfig"

# --- 4. version compatibility -----------------------------------------------------
# While the major version is 0, the same minor version, not older than asked.
mkdir "$tmp/version"
cat >"$tmp/version/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(v CXX)
separate_arguments(request UNIX_COMMAND "${REQUEST}")
find_package(Glowfield ${request} CONFIG REQUIRED)
CMAKE
# One build folder for all requests: the compiler is looked at once.
finds_version() {
  cmake -S "$tmp/version" -B "$tmp/version-build" -DREQUEST="$1" \
    -DGlowfield_DIR="$prefix/$libdir/cmake/Glowfield" >"$tmp/version.log" 2>&1
}
# Refused for its version, not for anything else.
refuses_version() {
  ! finds_version "$1" &&
    tr -s '\n ' '  ' <"$tmp/version.log" | grep -qF "compatible with requested version \"${1%% *}\""
}
IFS=. read -r major minor patch <<<"$version"
for request in "$major.$minor" "$version" "$version EXACT"; do
  check "find_package(Glowfield $request) takes $version" finds_version "$request"
done
refused=("$major.$((minor + 1))" "$((major + 1)).0" "$major.$minor.$((patch + 1))")
[ "$minor" -eq 0 ] || refused+=("$major.$((minor - 1))")
for request in "${refused[@]}"; do
  check "find_package(Glowfield $request) refuses $version" refuses_version "$request"
done

# --- 5. the Debian packages ----------------------------------------------------------
# Every line of the file is one that the extended regular expression matches.
only_lines_matching() {
  local stray
  stray=$(grep -vxE "$2" "$1" || true)
  [ -z "$stray" ] || { log "unexpected: $stray"; return 1; }
}
depends_on() { dpkg-deb -f "$deb" Depends | tr ',' '\n' | grep -q "^ *$1 "; }
check "$deb depends on SDL2's runtime, as dpkg-shlibdeps found" depends_on libsdl2-2.0-0
check "$deb depends on the C++ runtime, as dpkg-shlibdeps found" depends_on 'libstdc++6'
check "lintian finds no error and no warning in the Debian packages" \
  lintian --fail-on error,warning "$deb" "$devdeb"

if [ "$(id -u)" -ne 0 ]; then
  log "skipped: installing the Debian packages with apt-get needs root (CI runs as root)"
  tally_skipped=$((tally_skipped + 1))
else
  export DEBIAN_FRONTEND=noninteractive
  for pkg in glowfield libglowfield-dev; do
    if dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      log "$pkg is installed already; it is reinstalled from dist/ and removed at the end"
    fi
  done
  not_on_path() { ! command -v glowfield >/dev/null; }
  gone() {
    not_on_path && [ ! -e "/usr/$libdir/cmake/Glowfield" ] && [ ! -e /usr/include/glowfield ] &&
      [ ! -e "/usr/$libdir/pkgconfig/glowfield.pc" ]
  }

  installed_debs=(glowfield)
  if passes "apt-get install ./$deb" apt-get install -y -qq --reinstall --no-install-recommends "./$deb"; then
    check "glowfield on the PATH is /usr/bin/glowfield" test "$(command -v glowfield)" = /usr/bin/glowfield
    # The program's own window tests, with the program named as on a command
    # line: found through the PATH.
    GLOWFIELD_TEST_PROGRAM=glowfield ctest --test-dir "$tests_build" -R '^CommandLine/SystemWindow\.' \
      --output-on-failure --no-tests=error --output-junit "$tmp/junit-deb.xml" || true
    tally_junit "$tmp/junit-deb.xml"
    dpkg -L glowfield >"$tmp/dpkg-glowfield"
    examples=$(example_names | paste -sd '|')
    check "dpkg -L glowfield: nothing outside /usr/bin, its manual pages, /usr/share/doc/glowfield and life's chime" \
      only_lines_matching "$tmp/dpkg-glowfield" \
      "/\.|/usr|/usr/bin|/usr/bin/glowfield(-($examples))?|/usr/share|/usr/share/man|/usr/share/man/man1|/usr/share/man/man1/glowfield(-($examples))?\.1\.gz|/usr/share/doc|/usr/share/doc/glowfield(/(README\.md|LICENSE|copyright|changelog\.gz|docs|docs/[a-z0-9-]+\.(md|png)))?|/usr/share/glowfield(/sounds(/saved\.wav)?)?"
  fi

  installed_debs=(glowfield libglowfield-dev)
  if passes "apt-get install ./$devdeb" apt-get install -y -qq --reinstall --no-install-recommends "./$devdeb"; then
    dpkg -L libglowfield-dev >"$tmp/dpkg-dev"
    check "dpkg -L libglowfield-dev: nothing outside its include, lib and doc folders" \
      only_lines_matching "$tmp/dpkg-dev" \
      "/\.|/usr|/usr/include|/usr/include/glowfield(/[a-z0-9_]+\.h)?|/usr/lib|/usr/$libdir|/usr/$libdir/libglowfield_(platform|geometry|image|draw|files|audio)\.a|/usr/$libdir/cmake|/usr/$libdir/cmake/Glowfield(/Glowfield[A-Za-z-]+\.cmake)?|/usr/$libdir/pkgconfig(/glowfield\.pc)?|/usr/share|/usr/share/doc|/usr/share/doc/libglowfield-dev(/(copyright|changelog\.gz))?"
    if passes "starter configured and built against the packaged framework in /usr" consumer system; then
      check "the package in /usr was the one found" \
        grep -qxF "Glowfield_DIR:PATH=/usr/$libdir/cmake/Glowfield" "$tmp/build-system/CMakeCache.txt"
      starter_window "$tmp/build-system/starter" "$tmp/junit-system.xml"
    fi
    # pkg-config's own search path finds the packaged glowfield.pc.
    pkgconfig_build /usr
  fi

  check "apt-get remove glowfield libglowfield-dev" apt-get remove -y -qq glowfield libglowfield-dev
  installed_debs=()
  check "nothing of the packages is left" gone
fi

tally_summary
