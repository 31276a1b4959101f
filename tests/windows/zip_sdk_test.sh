#!/usr/bin/env bash
# The Windows zip as a new user meets it: unpacked into an empty folder, the
# starter in its sdk and a program of this test's own (zip_program/) are
# configured and built with exactly the lines its README.txt shows, with an
# empty HOME, no project cache and nothing in the environment pointing
# anywhere. Then, for every program built that way: a console program whose
# entry is SDL2main's, importing only SDL2.dll, the DLLs the zip ships and
# Windows' own; and, each from a folder holding only the zip's files and
# itself, under Wine: its exact picture and status 0 after a close request
# (windows_zip_programs_test). A program linked against the shared C++
# runtime shows that the import check and the run can fail.
#
#   bash tests/windows/zip_sdk_test.sh <zip>
#
# Wine's prefix is WINEPREFIX (default: <cache>/wine-x86_64, as
# scripts/test-windows.sh makes it). Ends with "N passed, N failed".
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/common.sh"
zip=$(realpath "${1:?usage: $0 <zip>}")
triple=x86_64-w64-mingw32
cache=${GLOWFIELD_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/glowfield}
export WINEPREFIX=${WINEPREFIX:-$cache/wine-x86_64}
export WINEARCH=win64 WINEDEBUG=-all,err+module


log() { printf '[zip-sdk] %s\n' "$*" >&2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unpacked=$work/zip
mkdir "$unpacked" "$work/home"
(cd "$unpacked" && cmake -E tar xf "$zip")

# --- the steps README.txt shows --------------------------------------------------
# The indented command lines, Windows line ends dropped.
tr -d '\r' <"$unpacked/README.txt" | sed -n 's/^ \{2,\}\(cmake .*\)$/\1/p' >"$work/commands"
configure_line=$(grep '^cmake -S ' "$work/commands" || true)
build_line=$(grep '^cmake --build ' "$work/commands" || true)
# The configure line names the project, the build folder, the toolchain file
# in sdk/ and sdk/ as the prefix, and nothing more.
documented() {
  [ "$(grep -c '^cmake -S ' "$work/commands")" -eq 1 ] && [ "$build_line" = "cmake --build build" ] &&
    [[ $configure_line =~ ^cmake\ -S\ \<project\>\ -B\ build\ -DCMAKE_TOOLCHAIN_FILE=\<zip\>/sdk/([A-Za-z0-9_.-]+\.cmake)\ -DCMAKE_PREFIX_PATH=\<zip\>/sdk$ ]] &&
    [ -f "$unpacked/sdk/${BASH_REMATCH[1]}" ] ||
    { log "README.txt shows: $(cat "$work/commands")"; return 1; }
}
passes "README.txt shows one configure line (toolchain file and prefix in sdk/, nothing more) and one build line" \
  documented || { tally_summary; exit 1; }

# Runs one of README.txt's lines in the current folder, <zip> and <project>
# filled in, in an environment holding nothing but PATH and an empty HOME
# (or the one in line_home).
line_home=$work/home
run_line() {
  local line=${1//<zip>/$unpacked}
  line=${line//<project>/$2}
  local -a words
  read -r -a words <<<"$line"
  env -i PATH="$PATH" HOME="$line_home" TMPDIR="${TMPDIR:-/tmp}" "${words[@]}"
}

# Configures and builds one project in its own folder, as README.txt says.
built() {
  local name=$1 project=$2
  mkdir -p "$work/$name"
  (cd "$work/$name" && run_line "$configure_line" "$project" && run_line "$build_line" "$project") \
    >"$work/$name.log" 2>&1 || { tail -n 40 "$work/$name.log" >&2; return 1; }
}
# Both packages from the zip: Glowfield and the SDL2 in its sdk.
from_the_zip() {
  local cache_file=$work/$1/build/CMakeCache.txt package
  for package in Glowfield SDL2; do
    grep -qxF "${package}_DIR:PATH=$unpacked/sdk/lib/cmake/$package" "$cache_file" ||
      { log "$1 took $(grep "^${package}_DIR" "$cache_file")"; return 1; }
  done
}

# A project of the test's own, as a user's would be: a copy, outside any tree.
cp -r "$root/tests/windows/zip_program" "$work/zip_program-source"
programs=()
for project in "starter:$unpacked/sdk/starter" "zip_program:$work/zip_program-source"; do
  name=${project%%:*}
  if passes "$name configured and built against the unpacked zip with README.txt's lines" \
    built "$name" "${project#*:}"; then
    check "$name took Glowfield and SDL2 from the zip's sdk" from_the_zip "$name"
    programs+=("$name")
  fi
done

# The cache of the machine that made the zip is no alternative: with the real
# HOME (and its ~/.cache/glowfield, if any) the zip's SDL2 is still the one.
cached_home() {
  mkdir "$work/cached-home" &&
    (cd "$work/cached-home" && line_home=$HOME && run_line "$configure_line" "$unpacked/sdk/starter") \
      >"$work/cached-home.log" 2>&1 || { tail -n 40 "$work/cached-home.log" >&2; return 1; }
  from_the_zip cached-home
}
check "with the machine's own HOME and cache the starter still takes SDL2 from the zip" cached_home

# Another SDL2 that CMake would find first, in a prefix named before the
# sdk's: the package still takes the SDL2 it carries, the one it was built
# against.
other_sdl2_first() {
  mkdir -p "$work/other-sdl2/prefix/lib/cmake/SDL2" "$work/other-sdl2/run" &&
    echo 'message(FATAL_ERROR "the other SDL2 was taken")' \
      >"$work/other-sdl2/prefix/lib/cmake/SDL2/SDL2Config.cmake" &&
    (cd "$work/other-sdl2/run" &&
      run_line "${configure_line/-DCMAKE_PREFIX_PATH=/-DCMAKE_PREFIX_PATH=$work/other-sdl2/prefix;}" \
        "$unpacked/sdk/starter") >"$work/other-sdl2.log" 2>&1 ||
    { tail -n 40 "$work/other-sdl2.log" >&2; return 1; }
  from_the_zip other-sdl2/run
}
check "with another SDL2 in a prefix before the sdk's, the starter still takes the zip's" other_sdl2_first

# Another compiler, named by the toolchain file's variable, as in MSYS2 where
# MinGW's g++ is plain g++: here the cross compiler under that name.
named_compiler() {
  mkdir -p "$work/named-compiler/bin" &&
    ln -s "$(command -v "$triple-g++-posix" || command -v "$triple-g++")" "$work/named-compiler/bin/g++" &&
    (cd "$work/named-compiler" &&
      run_line "$configure_line -DGLOWFIELD_MINGW_CXX=$work/named-compiler/bin/g++" "$unpacked/sdk/starter" &&
      run_line "$build_line" "$unpacked/sdk/starter") >"$work/named-compiler.log" 2>&1 ||
    { tail -n 40 "$work/named-compiler.log" >&2; return 1; }
  local chosen
  chosen=$(cat "$work"/named-compiler/build/CMakeFiles/*/CMakeCXXCompiler.cmake)
  grep -qxF "set(CMAKE_CXX_COMPILER \"$work/named-compiler/bin/g++\")" <<<"$chosen" ||
    { log "compiler: $(grep '^set(CMAKE_CXX_COMPILER ' <<<"$chosen")"; return 1; }
  [ -f "$work/named-compiler/build/starter.exe" ]
}
check "-DGLOWFIELD_MINGW_CXX=<compiler> builds the starter with that compiler" named_compiler

# --- what every program built that way needs ------------------------------------------
# The DLLs beside the programs: SDL2.dll and whatever else the zip ships.
shipped=$(cd "$unpacked" && ls -- *.dll | tr '[:upper:]' '[:lower:]')
# Windows' own DLLs, as MinGW-w64 and SDL2 import them.
windows_dlls='kernel32.dll user32.dll gdi32.dll winmm.dll imm32.dll ole32.dll oleaut32.dll
version.dll advapi32.dll setupapi.dll shell32.dll msvcrt.dll'
# "" when every DLL that $1 imports is shipped or Windows' own, else those
# that are not.
foreign_imports() {
  local dll
  for dll in $("$triple-objdump" -p "$1" | awk '/DLL Name:/ {print tolower($3)}'); do
    grep -qxF "$dll" <<<"$shipped" || grep -qw -- "$dll" <<<"$windows_dlls" || printf '%s ' "$dll"
  done
}
imports_only_shipped_and_windows() {
  local foreign
  foreign=$(foreign_imports "$1")
  [ -z "$foreign" ] || { log "$1 imports $foreign"; return 1; }
  local listing
  listing=$("$triple-objdump" -p "$1")
  grep -q 'DLL Name: SDL2.dll' <<<"$listing" || { log "$1 does not import SDL2.dll"; return 1; }
}
console_program() {
  [ "$("$triple-objdump" -p "$1" | awk '/^Subsystem/ {print $2}')" = 00000003 ] ||
    { log "$1: not a console program (PE subsystem 3)"; return 1; }
}
# SDL2main's main calls the program's main under the name SDL_main. (The
# listing is read whole: grep -q would cut the pipe under pipefail.)
entry_from_sdl2main() {
  local symbols
  symbols=$("$triple-nm" "$1")
  grep -q ' T SDL_main$' <<<"$symbols" || { log "$1: no SDL_main"; return 1; }
}

built_exes=()
for name in "${programs[@]}"; do
  while IFS= read -r exe; do built_exes+=("$exe"); done < <(find "$work/$name/build" -name CMakeFiles -prune -o -name '*.exe' -print)
done
check "every project built its program" test "${#built_exes[@]}" -eq "${#programs[@]}" -a "${#programs[@]}" -eq 2
for exe in "${built_exes[@]}"; do
  base=${exe##*/}
  check "$base is a console program" console_program "$exe"
  check "$base takes its entry from SDL2main" entry_from_sdl2main "$exe"
  check "$base imports only SDL2.dll, the DLLs the zip ships and Windows' own" \
    imports_only_shipped_and_windows "$exe"
done

# Each program in a folder of its own, beside nothing but the zip's files.
builds=$work/runs
for exe in "${built_exes[@]}"; do
  base=${exe##*/}
  mkdir -p "$builds/${base%.exe}"
  cp -r "$unpacked"/. "$builds/${base%.exe}/"
  cp "$exe" "$builds/${base%.exe}/"
done

# --- the checks can fail: a program on the shared C++ runtime ------------------------
# Built as the MinGW compiler does by default, it needs libstdc++-6.dll and
# libgcc_s_seh-1.dll, which the zip does not ship: the import check names
# them and, beside the zip's files, Wine's loader refuses it (status 53).
cat >"$work/dynamic.cpp" <<'CPP'
#include <iostream>
#include <stdexcept>
int main()
{
    try {
        throw std::runtime_error("caught");
    } catch (const std::exception& e) {
        std::cout << e.what() << '\n';
    }
}
CPP
cxx=$(command -v "$triple-g++-posix" || command -v "$triple-g++")
mkdir "$work/dynamic"
cp -r "$unpacked"/. "$work/dynamic/"
"$cxx" -o "$work/dynamic/dynamic.exe" "$work/dynamic.cpp"
refused_by_import_check() {
  local foreign
  foreign=$(foreign_imports "$work/dynamic/dynamic.exe")
  [[ $foreign == *libstdc++-6.dll* ]] || { log "the check found: '$foreign'"; return 1; }
}
check "the import check names libstdc++-6.dll in a program on the shared C++ runtime" refused_by_import_check
does_not_start() {
  local status=0
  (cd "$work/dynamic" && timeout 120 wine dynamic.exe </dev/null >"$work/dynamic.out" 2>"$work/dynamic.err") ||
    status=$?
  [ "$status" -eq 53 ] && [ ! -s "$work/dynamic.out" ] ||
    { log "status $status; stdout: $(cat "$work/dynamic.out"); stderr: $(cat "$work/dynamic.err")"; return 1; }
}
check "beside only the zip's files, Wine does not start it (status 53)" does_not_start

# --- under Wine: pictures and close requests ----------------------------------------
test_build=$root/build/wine-zip-programs
build_wine_test() {
  cmake -S "$root" -B "$test_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DGLOWFIELD_BUILD_BENCHMARKS=OFF -DGLOWFIELD_BUILD_EXAMPLES=OFF -DGLOWFIELD_WINDOWS_PROGRAM= \
    -DGLOWFIELD_WINDOWS_ZIP_BUILDS="$builds" >/dev/null &&
    cmake --build "$test_build" --target windows_zip_programs_test >/dev/null
}
if [ "${#programs[@]}" -eq 2 ] && passes "the test of the zip's programs under Wine built" build_wine_test; then
  # Each case starts its own Xvfb.
  (unset DISPLAY && ctest --test-dir "$test_build" -R '^ZipPrograms\.' --output-on-failure \
    --no-tests=error --timeout 180 --output-junit "$work/zip-programs.xml") >&2 || true
  tally_junit "$work/zip-programs.xml"
fi

tally_summary
