#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite:
# the release suite, then the reliability stage (soak, hostile input and
# memcheck, and the whole suite again under the sanitizers). Ends with one
# line, "N passed, N failed", over every stage; exits non-zero when anything
# failed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/common.sh

bash scripts/deps.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# SDL2 warns on stderr without one.
export XDG_RUNTIME_DIR="$work"

if tally_step cmake --preset release && tally_step cmake --build --preset release; then
  # Everything but the long reliability runs, which the stage below runs with
  # their figures printed.
  ctest --preset release -j "$(nproc)" -LE reliability --output-junit "$work/release.xml" || true
  tally_junit "$work/release.xml"
fi

status=0
bash scripts/test-reliability.sh all 2>&1 | tee "$work/reliability.log" || status=$?
tally_log "$work/reliability.log" "$status"

tally_summary
