#!/usr/bin/env bash
# The web build's test runner (run-wasm.js, CTest's emulator there) must give
# a program's status and output as they are: a failing test in the browser
# must fail in CTest, and its messages must reach the log.
#
#   runner_test.sh RUNNER... -- PROBE.js
set -uo pipefail

runner=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  runner+=("$1")
  shift
done
shift
probe=${1:?usage: runner_test.sh RUNNER... -- PROBE.js}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# expect NAME STATUS STDOUT STDERR -- ARGS...: STDOUT and STDERR are extended
# regular expressions that the stream must match as a whole (its lines joined
# with "|"); "" asks for nothing written.
expect() {
  local name=$1 want=$2 out=$3 err=$4 status=0 got_out got_err
  shift 5
  "${runner[@]}" "$probe" "$@" >"$work/out" 2>"$work/err" || status=$?
  got_out=$(paste -sd'|' "$work/out")
  got_err=$(paste -sd'|' "$work/err")
  if [ "$status" -eq "$want" ] && [[ $got_out =~ ^($out)$ ]] && [[ $got_err =~ ^($err)$ ]]; then
    echo "ok: $name"
  else
    echo "FAILED: $name: status $status (expected $want)"
    echo "  stdout: $got_out"
    echo "  stderr: $got_err"
    failed=1
  fi
}

expect "exit(0) is status 0" 0 "exiting with 0" "to standard error" -- exit 0
expect "exit(1) is status 1" 1 "exiting with 1" "to standard error" -- exit 1
expect "exit(3) is status 3" 3 "exiting with 3" "to standard error" -- exit 3
expect "a return from main is its status" 7 "" "" -- return 7
expect "abort() fails as an abort" 134 "" "run-wasm.js: the program aborted: .*" -- abort
expect "a trap fails as an abort" 134 "" "run-wasm.js: the program trapped: unreachable" -- trap
expect "arguments arrive as given" 0 '\[one\]\|\[two words\]\|\[\]\|\[<\/script>&"x"\]\|\[é\]' "" \
  -- args one "two words" "" '</script>&"x"' "é"
GLOWFIELD_PROBE_VALUE="a b=c" expect "GLOWFIELD_ variables reach the program" 0 "a b=c" "" \
  -- env GLOWFIELD_PROBE_VALUE
PROBE_UNFORWARDED=x expect "others do not" 0 "\(unset\)" "" -- env PROBE_UNFORWARDED
expect "the last line without a newline arrives" 0 "a whole line\|no newline" "" -- partial
expect "a passing case passes" 0 ".*\[  PASSED  \] 1 test\." "" -- --gtest_filter=Probe.Passes
expect "a failing assertion fails" 1 ".*a failure on purpose.*\[  FAILED  \] 1 test, listed below:.*" "" \
  -- --gtest_filter=Probe.FailsAnAssertion
"${runner[@]}" "$work/missing.js" >"$work/out" 2>&1
status=$?
if [ "$status" -eq 127 ]; then echo "ok: a missing program is status 127"; else
  echo "FAILED: a missing program: status $status"; failed=1; fi

exit "$failed"
