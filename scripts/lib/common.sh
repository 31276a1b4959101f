# Shared by the scripts: sourced, never run. Expects to be sourced from a
# script under scripts/, with set -euo pipefail already on.

glowfield_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# Cross-built SDL2 and the Wine prefix live here, outside the source tree.
glowfield_cache=${GLOWFIELD_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/glowfield}
source "$glowfield_root/scripts/lib/targets.sh"

# CMake and CTest take their job counts from these (the presets leave them
# unset): every core, unless the caller chose.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

# The project's version, from its project() line: the one place it is set.
glowfield_version() {
  sed -n 's/^project(Glowfield VERSION \([0-9][0-9.]*\).*/\1/p' "$glowfield_root/CMakeLists.txt"
}

# Runs a command that needs root: as root, through sudo where there is one,
# or else says which command to run as root and exits 1, having run nothing.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "this step needs root and there is no sudo; run as root, then this script again:" >&2
    echo "  $*" >&2
    exit 1
  fi
}

# Running totals of test results, summed over stages and printed last as
# "N passed, N failed[, N skipped]".
tally_passed=0
tally_failed=0
tally_skipped=0

# Adds the counts of one ctest run, from the JUnit file of --output-junit.
# A run that wrote no file (it did not get to run) counts as one failure.
tally_junit() {
  local file=$1 counts
  # The first <testsuite ...> tag holds the totals.
  counts=$(tr '\n\t' '  ' <"$file" 2>/dev/null | grep -m1 -o '<testsuite [^>]*>' |
    awk '{
      n = split("tests failures errors skipped", keys, " ")
      for (i = 1; i <= n; i++) {
        v[keys[i]] = 0
        if (match($0, " " keys[i] "=\"[0-9]+\"")) v[keys[i]] = substr($0, RSTART + length(keys[i]) + 3, RLENGTH - length(keys[i]) - 4)
      }
      printf "%d %d %d\n", v["tests"] - v["failures"] - v["errors"] - v["skipped"], v["failures"] + v["errors"], v["skipped"]
    }' || true)
  if [ -z "$counts" ]; then
    tally_failed=$((tally_failed + 1))
    return
  fi
  local p f s
  read -r p f s <<<"$counts"
  tally_passed=$((tally_passed + p))
  tally_failed=$((tally_failed + f))
  tally_skipped=$((tally_skipped + s))
}

# doc_block DOC FILE N: the lines of the Nth shell block of DOC marked as
# run by FILE (the line "<!-- run: FILE -->" just before its fence), for a
# test that runs a doc's commands as written (docs/testing.md). Nothing when
# there is no such block.
doc_block() {
  awk -v marker="<!-- run: $2 -->" -v want="$3" '
    inside && /^```$/ { exit }
    inside { print; next }
    $0 == marker { armed = 1; next }
    armed && /^```(sh|bash)$/ { if (++n == want) inside = 1; armed = 0; next }
    $0 != "" { armed = 0 }' "$1"
}

# Adds the counts of one run of Node's test runner, from its TAP file, and
# its status: a run that printed no counts, or failed without counting a
# failure, counts as one failure.
tally_tap() {
  local file=$1 status=${2:-0} counts p f s
  counts=$(awk '/^# (pass|fail|cancelled|skipped|todo) [0-9]+$/ {n[$2] = $3}
    END { if (!("pass" in n)) exit 1; print n["pass"] + 0, n["fail"] + n["cancelled"], n["skipped"] + n["todo"] }' \
    "$file" 2>/dev/null || true)
  if [ -z "$counts" ]; then
    echo "the test run printed no results (status $status)" >&2
    tally_failed=$((tally_failed + 1))
    return
  fi
  read -r p f s <<<"$counts"
  [ "$status" -eq 0 ] || [ "$f" -gt 0 ] || f=1
  tally_passed=$((tally_passed + p))
  tally_failed=$((tally_failed + f))
  tally_skipped=$((tally_skipped + s))
}

# Adds the summary line that a stage printed last ("N passed, N failed",
# optionally ", N skipped") from its log; a stage that printed none, or
# that failed without counting a failure, counts as one failure.
tally_log() {
  local log=$1 status=${2:-0} line p f s
  line=$(grep -E '^[0-9]+ passed, [0-9]+ failed(, [0-9]+ skipped)?$' "$log" | tail -n 1 || true)
  if [ -z "$line" ]; then
    tally_failed=$((tally_failed + 1))
    return
  fi
  p=$(sed -E 's/^([0-9]+) passed.*/\1/' <<<"$line")
  f=$(sed -E 's/.* ([0-9]+) failed.*/\1/' <<<"$line")
  s=$(sed -nE 's/.* ([0-9]+) skipped$/\1/p' <<<"$line")
  [ "$status" -eq 0 ] || [ "$f" -gt 0 ] || f=1
  tally_passed=$((tally_passed + p))
  tally_failed=$((tally_failed + f))
  tally_skipped=$((tally_skipped + ${s:-0}))
}

# Runs a step that tests nothing itself but that the tests need (a build,
# say); its failure counts as one failure and returns non-zero.
tally_step() {
  "$@" && return 0
  echo "failed: $*" >&2
  tally_failed=$((tally_failed + 1))
  return 1
}

# The closing line, alone on its line; returns non-zero when anything failed.
tally_summary() {
  local line="$tally_passed passed, $tally_failed failed"
  [ "$tally_skipped" -eq 0 ] || line+=", $tally_skipped skipped"
  tally_printed=1
  echo "$line"
  [ "$tally_failed" -eq 0 ]
}

# A stage: a script that ends with its summary line however it ends. Stopped
# by a failed command (set -e) or an exit before tally_summary, it still
# prints the line, counting the stop as a failure when nothing else failed.
# Its clean-up goes through at_exit, which runs before that line.
glowfield_at_exit=()
at_exit() {
  glowfield_at_exit+=("$1")
  trap glowfield_on_exit EXIT
}
tally_stage() {
  tally_is_stage=1
  trap glowfield_on_exit EXIT
}
glowfield_on_exit() {
  local status=$? cleanup
  for cleanup in "${glowfield_at_exit[@]}"; do
    eval "$cleanup" || true
  done
  if [ -n "${tally_is_stage:-}" ] && [ -z "${tally_printed:-}" ]; then
    echo "stopped before the end (status $status)" >&2
    [ "$status" -eq 0 ] || [ "$tally_failed" -gt 0 ] || tally_failed=1
    tally_summary || true
  fi
  exit "$status"
}

# Adds one check of a script's own, passed or failed by the status given.
tally_check() {
  if [ "$1" -eq 0 ]; then tally_passed=$((tally_passed + 1)); else tally_failed=$((tally_failed + 1)); fi
}

# One named check of a script's own: runs the command and counts its result,
# saying "ok: NAME" or "FAILED: NAME" through the script's own log function.
# `passes` gives the command's status to an `if` (what depends on it);
# `check` goes on whatever the result.
passes() {
  local name=$1 status=0
  shift
  "$@" || status=$?
  if [ "$status" -eq 0 ]; then log "ok: $name"; else log "FAILED: $name"; fi
  tally_check "$status"
  return "$status"
}
check() { passes "$@" || true; }
