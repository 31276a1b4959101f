#!/usr/bin/env bash
# Reliability stage: soak, hostile input and memcheck on the release build,
# then the whole test suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer. Prints what every reliability test measured.
#
#   scripts/test-reliability.sh [release|asan|all]     (default: all)
#
# The release part runs only the tests labelled "reliability"; the rest of
# the release suite is scripts/test.sh's. Needs what scripts/deps.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."

what="${1:-all}"
case "$what" in
release | asan | all) ;;
*)
  echo "usage: $0 [release|asan|all]" >&2
  exit 2
  ;;
esac

export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
jobs="$(nproc 2>/dev/null || echo 2)"
status=0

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
  cmake --preset release
  cmake --build --preset release
  ctest --preset release -L reliability -V -j "$jobs" || status=1
  echo "== figures, release build"
  figures build/release/Testing/Temporary/LastTest.log
fi

if [ "$what" != release ]; then
  echo "== whole test suite, AddressSanitizer + UndefinedBehaviorSanitizer build"
  cmake --preset asan
  cmake --build --preset asan
  ctest --preset asan -j "$jobs" || status=1
  log=build/asan/Testing/Temporary/LastTest.log
  echo "== figures, sanitizer build"
  figures "$log"
  reports="$(sanitizer_reports "$log")"
  echo "  sanitizer reports found: $reports"
  [ "$reports" -eq 0 ] || status=1
fi

exit "$status"
