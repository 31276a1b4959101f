#!/usr/bin/env bash
# scripts/doc-commands.sh, the check that each shell block of the docs is run
# by a test or marked as not run: the project's own docs pass it, and each
# fixture below (a small tree of a README, a doc and a test) passes or fails
# it as its rule says, naming the block at fault.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

out=$(bash "$root/scripts/doc-commands.sh" "$root" 2>&1) || fail "the project's docs: $out"

# A test that holds one command as written, and one that reads its blocks
# from the docs by their marker.
mkdir -p "$work/base/tests" "$work/base/docs"
printf '#!/bin/sh\nbash scripts/build.sh web >/dev/null\n' >"$work/base/tests/holds.sh"
printf 'block=$(doc_block README.md tests/reads.sh 1)\n' >"$work/base/tests/reads.sh"
printf '# Fixture\n' >"$work/base/docs/other.md"

# name | README.md's text (\n for new lines) | expected status | expected in the output
cases=(
  'run, the line as written|<!-- run: tests/holds.sh -->\n```sh\nbash scripts/build.sh web   # a comment\n```|0|1 run, 0 not run, 0 wrong'
  'run, read by marker|<!-- run: tests/reads.sh -->\n```sh\nanything at all\n```|0|1 run, 0 not run, 0 wrong'
  'not run, with a reason, a blank line between|<!-- not run: needs root -->\n\n```bash\nsudo true\n```|0|0 run, 1 not run, 0 wrong'
  'not marked|Some text:\n\n```sh\nbash scripts/run.sh\n```|1|README.md:3: a shell block with neither'
  'the marker is not the line just before|<!-- not run: x -->\ntext\n```sh\nls\n```|1|README.md:3: a shell block with neither'
  'not run without a reason|<!-- not run:  -->\n```sh\nls\n```|1|README.md:2: a shell block with neither'
  'run by a missing file|<!-- run: tests/none.sh -->\n```sh\nls\n```|1|README.md:2: marked as run by tests/none.sh, which does not exist'
  'a line the test does not hold|<!-- run: tests/holds.sh -->\n```sh\nbash scripts/build.sh web\nbash scripts/build.sh linux\n```|1|which does not hold the line: bash scripts/build.sh linux'
  'other blocks need no marker|```cpp\nint main() {}\n```\n```\nplain output\n```|0|0 shell blocks'
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name text want_status want_text <<<"$entry"
  rm -rf "$work/tree"
  cp -r "$work/base" "$work/tree"
  printf '%b\n' "$text" >"$work/tree/README.md"
  status=0
  out=$(bash "$root/scripts/doc-commands.sh" "$work/tree" 2>&1) || status=$?
  if [ "$status" -ne "$want_status" ] || [[ $out != *"$want_text"* ]]; then
    fail "$name: status $status (expected $want_status), output: $out"
  else
    echo "ok: $name"
  fi
done
exit "$failed"
