#!/usr/bin/env bash
# How strong is the test suite? Plants one fault (a mutant) at a time in a
# scratch copy of the product code, rebuilds that copy incrementally, runs
# the fast suite and then the window suite, and reports whether some test
# failed: the mutant was caught. Every mutant of the sample must be caught.
#
#   scripts/mutants.sh                  the fixed sample that CI runs
#   scripts/mutants.sh --file FILE      every mutant of FILE (platform/sdl.cpp, or sdl.cpp),
#                                       or with a later --sample N its first N
#   scripts/mutants.sh --sample N       the first N of the ranking; --all for every mutant
#   scripts/mutants.sh --seed S         another ranking, so another sample
#   scripts/mutants.sh --list           the mutants that would run, nothing built
#
# The mutants are not written down: scripts/lib/mutants.pl makes them from
# the C++ tokens of app/, platform/, geometry/, image/, draw/ and audio/ (*.cpp and *.h), skipping
# comments, strings, preprocessor lines and assertions (static ones stop the
# build, the release build leaves the others out), with the usual operators:
#   relational   < to <=, <= to <, > to >=, >= to >, == and != swapped
#   arithmetic   + and -, * and /, & and |, << and >>, ++ and -- swapped (also
#                as += and the like); % to *, ^ to |
#   logical      && and || swapped
#   condition    the condition of an if or while negated
#   constant     an integer n to n + 1, n - 1 and 0 (0 to 1); true and false swapped
#   statement    a call or assignment statement deleted
#   return       a returned value replaced by {} (zero, false, null)
# Binary operators are told from unary ones and from template brackets by the
# blanks around them, which clang-format guarantees.
#
# Each mutant is keyed by its file, its statement's tokens and the statement's
# tokens once mutated; spacing, comments and line numbers are no part of it.
# The sample is the mutants whose hash of that key with the seed (fixed here)
# ranks lowest: renaming or reformatting code elsewhere, or adding code, leaves
# every other mutant's rank, and so the sample, as it was. The sample is run
# in file order, so that each file is rebuilt as seldom as possible.
#
# A mutant that does not compile, or that compiles to the very same object
# files (code the build leaves out, an assert in a release build), tells
# nothing about the tests: it is reported and not counted. A mutant that
# changes nothing a program can observe is an equivalent: once reviewed, it
# goes into scripts/mutants-equivalent.txt with the reason, keyed as above and
# matched without regard to blanks, and is never run. A surviving mutant
# prints its entry in that form. An entry that no longer matches any mutant
# is named as stale and ignored: the code has moved on, nothing is wrong.
# So a survivor is either a test to write or, once that is ruled out, an
# entry to add with its reason.
#
# Environment:
#   GLOWFIELD_MUTANT_JOBS    parallel builds and tests (default: nproc)
#
# Ends with "mutants: N caught, N survived"; exits non-zero when a mutant
# survived or the unchanged code fails its own tests.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

# The CI sample. On two cores (taskset -c 0,1), the unchanged copy's build and
# tests included, 60 mutants took 4 min 56 s where the former fixed list of 75
# faults took 5 min 31 s (about 9 min in CI), and 80 mutants 6 min 42 s.
sample=60
seed=glowfield
file=
list_only=0
jobs=${GLOWFIELD_MUTANT_JOBS:-$(nproc 2>/dev/null || echo 2)}
equivalents=$root/scripts/mutants-equivalent.txt
generator=$root/scripts/lib/mutants.pl

usage() { sed -n '/^#   scripts\/mutants.sh /,/--list/s/^#   //p' "$0" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case $1 in
    --file) [ $# -ge 2 ] || usage; file=$2; sample=0; shift ;;
    --sample) [ $# -ge 2 ] && [[ $2 =~ ^[0-9]+$ ]] || usage; sample=$2; shift ;;
    --all) sample=0 ;;
    --seed) [ $# -ge 2 ] || usage; seed=$2; shift ;;
    --list) list_only=1 ;;
    *) usage ;;
  esac
  shift
done

log() { printf '[mutants] %s\n' "$*" >&2; }

[ "$list_only" -eq 1 ] || bash scripts/deps.sh

scratch=$(mktemp -d "${TMPDIR:-/tmp}/glowfield-mutants-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'exit 130' INT TERM
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The scratch copy: the sources as they are in this tree, edits included.
mkdir "$scratch/src"
tar -C "$root" --exclude='./build*' --exclude=./dist --exclude=./.git -cf - . | tar -C "$scratch/src" -xf -
src=$scratch/src
build=$scratch/build

# ID <TAB> file:line <TAB> what, in file order.
perl "$generator" plan "$src" "$equivalents" "$seed" "$sample" "$file" >"$scratch/ranked"
sort -t $'\t' -k2,2V "$scratch/ranked" >"$scratch/plan"
[ -s "$scratch/plan" ] || { log "no mutants to run"; exit 2; }
if [ "$list_only" -eq 1 ]; then
  while IFS=$'\t' read -r id _ _; do
    perl "$generator" show "$src" "$id"
  done <"$scratch/plan"
  exit 0
fi

# The first test that failed, from a ctest log.
first_failure() {
  sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .*\*\*\*.*/\1/p' "$1" | head -n 1
}

# The fast suite, then the window suite, stopping at the first failure. The
# in-process tests take a few seconds in all and catch most faults, which
# then need not wait for the windows. Every test passes in well under a
# second, so one that takes half a minute has been sent into a loop. The
# example programs' tests (games played in real time, seconds each) and the
# consumer builds (the whole framework built afresh) are left out: they use
# the framework only through its public calls, which the framework's own
# tests cover.
run_suite() {
  ctest --test-dir "$build" -L '^fast$' -j "$jobs" --timeout 30 \
    --stop-on-failure --no-tests=error >"$1" 2>&1 &&
    ctest --test-dir "$build" -L '^window$' -E 'Example\.|^Starter\.|^package_consumer_' \
      -j "$jobs" --timeout 30 --stop-on-failure --no-tests=error >>"$1" 2>&1
}

# What the compiler made: one line per object file.
objects() {
  find "$build" -name '*.o' | LC_ALL=C sort | xargs cksum
}

t0=$(date +%s)
log "building the unchanged copy ($jobs jobs)"
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DGLOWFIELD_BUILD_BENCHMARKS=OFF >"$scratch/configure.log" 2>&1 ||
  { cat "$scratch/configure.log" >&2; exit 1; }
cmake --build "$build" -j "$jobs" >"$scratch/build.log" 2>&1 || { cat "$scratch/build.log" >&2; exit 1; }
if ! run_suite "$scratch/suite.log"; then
  cat "$scratch/suite.log" >&2
  log "the unchanged code fails its tests: nothing to measure"
  exit 1
fi
objects >"$scratch/objects"
log "unchanged copy built and passing in $(($(date +%s) - t0)) s"

caught=0
survived=0
same=0
broken=0
while IFS=$'\t' read -r id where what <&3; do
  name="$where: $what"
  path=${where%:*}
  cp "$src/$path" "$scratch/original"
  perl "$generator" show "$src" "$id" >"$scratch/entry"
  perl "$generator" apply "$src" "$id"
  t=$(date +%s)
  if ! cmake --build "$build" -j "$jobs" >"$scratch/build.log" 2>&1; then
    printf 'no build  %s\n' "$name"
    broken=$((broken + 1))
  elif objects >"$scratch/mutant-objects" && cmp -s "$scratch/mutant-objects" "$scratch/objects"; then
    printf 'same code %s\n' "$name"
    same=$((same + 1))
  elif run_suite "$scratch/suite.log"; then
    printf 'SURVIVED  %s (%d s)\n' "$name" "$(($(date +%s) - t))"
    sed 's/^/            /' "$scratch/entry"
    survived=$((survived + 1))
  else
    printf 'caught    %s (%d s, by %s)\n' "$name" "$(($(date +%s) - t))" \
      "$(first_failure "$scratch/suite.log")"
    caught=$((caught + 1))
  fi
  # Back to the unchanged text, with a fresh time stamp so it is rebuilt.
  cat "$scratch/original" >"$src/$path"
done 3<"$scratch/plan"
log "all in $(($(date +%s) - t0)) s"

summary="mutants: $caught caught, $survived survived"
[ "$same" -eq 0 ] || summary+=", $same same code"
[ "$broken" -eq 0 ] || summary+=", $broken not building"
echo "$summary"
[ "$survived" -eq 0 ]
