#!/usr/bin/env bash
# Reliability stage: soak, hostile input and memcheck on the release build,
# then the whole test suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer. Prints what every reliability test measured.
#
#   scripts/test-reliability.sh [release|asan|all]     (default: all)
#
# The release part runs only the tests labelled "reliability"; the rest of
# the release suite is scripts/test.sh's. Needs what scripts/deps.sh installs.
# Ends with one line, "N passed, N failed", over what it ran.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/common.sh

what="${1:-all}"
case "$what" in
release | asan | all) ;;
*)
  echo "usage: $0 [release|asan|all]" >&2
  exit 2
  ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# SDL2 warns on stderr without one.
export XDG_RUNTIME_DIR="$work"
jobs="$(nproc 2>/dev/null || echo 2)"

# The figures of one ctest run, test by test, from its complete log.
figures() {
  local log="$1"
  awk '
    /^[0-9]+\/[0-9]+ Testing: / { sub(/^[0-9]+\/[0-9]+ Testing: /, ""); sub(/ +# GetParam.*/, ""); name = $0; next }
    /\[ figure \]/ { line = $0; sub(/.*\[ figure \] /, "", line); print "  " name ": " line }
  ' "$log"
}

# Sanitizer reports anywhere in a ctest run's log: the program's and the
# tests' own, as the failing tests show them.
sanitizer_reports() {
  grep -E -c '==[0-9]+==ERROR: (AddressSanitizer|LeakSanitizer)|: runtime error: ' "$1" || true
}

if [ "$what" != asan ]; then
  echo "== reliability tests, release build"
  if tally_step cmake --preset release && tally_step cmake --build --preset release; then
    ctest --preset release -L reliability -V -j "$jobs" --output-junit "$work/release.xml" || true
    tally_junit "$work/release.xml"
    echo "== figures, release build"
    figures build/release/Testing/Temporary/LastTest.log
  fi
fi

if [ "$what" != release ]; then
  echo "== whole test suite, AddressSanitizer + UndefinedBehaviorSanitizer build"
  if tally_step cmake --preset asan && tally_step cmake --build --preset asan; then
    ctest --preset asan -j "$jobs" --output-junit "$work/asan.xml" || true
    tally_junit "$work/asan.xml"
    log=build/asan/Testing/Temporary/LastTest.log
    echo "== figures, sanitizer build"
    figures "$log"
    reports="$(sanitizer_reports "$log")"
    echo "  sanitizer reports found: $reports"
    # A report in a test that passed anyway (a leak at exit, say) still fails
    # the stage.
    [ "$reports" -eq 0 ] || tally_failed=$((tally_failed + 1))
  fi
fi

tally_summary
