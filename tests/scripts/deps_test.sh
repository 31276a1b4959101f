#!/usr/bin/env bash
# scripts/deps.sh as a user who is neither root nor has sudo: it must name
# what is missing and the command to run as root, exit 1 and change nothing;
# with sudo it must keep apt non-interactive through sudo's reset of the
# environment. Needs root to become such a user; skipped (77) otherwise.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

[ "$(id -u)" -eq 0 ] || { echo "skipped: needs root to run as an unprivileged user"; exit 77; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A package surely not installed here, and one surely installed.
missing=sl
dpkg-query -W -f='${Status}' "$missing" 2>/dev/null | grep -q 'install ok installed' &&
  { echo "skipped: $missing is installed here"; exit 77; }
present=bash

# In /tmp itself: the unprivileged user cannot reach a TMPDIR inside a
# private folder (the Windows stage keeps its own in one).
work=$(mktemp -d -p /tmp)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

# A PATH with the commands deps.sh uses, and no sudo.
mkdir "$work/bin"
for name in dpkg-query grep id sh; do
  ln -s "$(command -v "$name")" "$work/bin/$name"
done
cp "$root/scripts/deps.sh" "$work/deps.sh"

as_user() {
  setpriv --reuid=65534 --regid=65534 --clear-groups \
    env -i HOME=/nonexistent PATH="$1" "$BASH" "$work/deps.sh" "${@:2}"
}

# 1. No root, no sudo, one package missing.
as_user "$work/bin" "$present" "$missing" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
grep -qx "Missing packages: $missing" "$work/err" || fail "the missing package is not named"
grep -qx "  apt-get update && apt-get install -y --no-install-recommends $missing" "$work/err" ||
  fail "no command to run as root"
grep -q 'sudo: command not found' "$work/err" && fail "sudo was called"
[ "$(wc -l <"$work/err")" -le 3 ] || fail "more than a short message"
dpkg-query -W -f='${Status}' "$missing" 2>/dev/null | grep -q 'install ok installed' &&
  fail "$missing was installed"
sed 's/^/  stderr: /' "$work/err"

# 2. Nothing missing: nothing to do, as anyone.
as_user "$work/bin" "$present" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "nothing missing, yet exit status $status"
[ ! -s "$work/out" ] && [ ! -s "$work/err" ] || fail "nothing missing, yet it printed: $(cat "$work/out" "$work/err")"

# 3. With sudo: the front end is set inside sudo's command line, since sudo
# resets the environment. This sudo only records what it was asked to run.
mkdir "$work/sudo"
cat >"$work/sudo/sudo" <<SH
#!/bin/sh
echo "\$*" >>"$work/sudo/calls"
SH
chmod 755 "$work/sudo/sudo"
chmod 777 "$work/sudo"
as_user "$work/sudo:$work/bin" "$missing" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "with sudo, exit status $status"
expected="env DEBIAN_FRONTEND=noninteractive apt-get update
env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing"
[ "$(cat "$work/sudo/calls" 2>/dev/null)" = "$expected" ] ||
  fail "sudo was asked for: $(cat "$work/sudo/calls" 2>/dev/null)"

[ "$failures" -eq 0 ] && echo "deps.sh: all checks passed"
[ "$failures" -eq 0 ]
