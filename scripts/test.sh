#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite:
#   1. the release suite, but for the long reliability runs;
#   2. the reliability runs (soak, hostile input, memcheck), with what each
#      measured printed;
#   3. the whole suite again, built with AddressSanitizer and
#      UndefinedBehaviorSanitizer; a sanitizer report fails it even in a test
#      that passed;
#   4. the fuzz targets, built with clang's libFuzzer and both sanitizers,
#      each for a bounded time (about a minute).
# Ends with one line, "N passed, N failed", over all four; exits non-zero
# when anything failed.
#
#   bash scripts/test.sh [release|asan|fuzz]    only 1 and 2, only 3, or only 4
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/common.sh
tally_stage

what=${1:-all}
case "$what" in
all | release | asan | fuzz) ;;
*)
  echo "usage: $0 [release|asan|fuzz]" >&2
  exit 2
  ;;
esac

bash scripts/deps.sh linux linux-test

work=$(mktemp -d)
at_exit 'rm -rf "$work"'
# SDL2 warns on stderr without one.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

# The figures of one ctest run, test by test, from its complete log.
figures() {
  awk '
    /^[0-9]+\/[0-9]+ Testing: / { sub(/^[0-9]+\/[0-9]+ Testing: /, ""); sub(/ +# GetParam.*/, ""); name = $0; next }
    /\[ figure \]/ { line = $0; sub(/.*\[ figure \] /, "", line); print "  " name ": " line }
  ' "$1"
}

if { [ "$what" = all ] || [ "$what" = release ]; } && tally_step cmake --preset release && tally_step cmake --build --preset release; then
  echo "== release suite"
  ctest --preset release -LE reliability --output-junit "$work/release.xml" || true
  tally_junit "$work/release.xml"
  echo "== reliability tests, release build"
  ctest --preset release -L reliability -V --output-junit "$work/reliability.xml" || true
  tally_junit "$work/reliability.xml"
  echo "== figures, release build"
  figures build/release/Testing/Temporary/LastTest.log
fi

if { [ "$what" = all ] || [ "$what" = asan ]; } && tally_step cmake --preset asan && tally_step cmake --build --preset asan; then
  echo "== whole test suite, AddressSanitizer + UndefinedBehaviorSanitizer build"
  ctest --preset asan --output-junit "$work/asan.xml" || true
  tally_junit "$work/asan.xml"
  log=build/asan/Testing/Temporary/LastTest.log
  echo "== figures, sanitizer build"
  figures "$log"
  # The program's and the tests' own reports, as the failing tests show them.
  reports=$(grep -E -c '==[0-9]+==ERROR: (AddressSanitizer|LeakSanitizer)|: runtime error: ' "$log" || true)
  echo "  sanitizer reports found: $reports"
  [ "$reports" -eq 0 ] || tally_failed=$((tally_failed + 1))
fi

if { [ "$what" = all ] || [ "$what" = fuzz ]; } && tally_step cmake --preset fuzz && tally_step cmake --build --preset fuzz; then
  echo "== fuzz targets, clang's libFuzzer with AddressSanitizer + UndefinedBehaviorSanitizer"
  ctest --preset fuzz --output-junit "$work/fuzz.xml" || true
  tally_junit "$work/fuzz.xml"
fi

tally_summary
