#!/usr/bin/env bash
# scripts/deps.sh as a user who is neither root nor has sudo: it must name
# what is missing and the commands to run as root, exit 1 and change
# nothing; with sudo it must keep apt non-interactive through sudo's reset of
# the environment. Names of the targets' table stand for their packages.
# Needs root to become such a user; skipped (77) otherwise.
#
#   deps_test.sh                    in the TMPDIR it is given
#   deps_test.sh --private-tmpdir   with TMPDIR a folder only root may enter,
#                                   as pam_tmpdir sets it
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

[ "$(id -u)" -eq 0 ] || { echo "skipped: needs root to run as an unprivileged user"; exit 77; }

nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }

if [ "${1:-}" = --private-tmpdir ]; then
  private=$(mktemp -d)
  chmod 700 "$private"
  if nobody test -x "$private"; then
    echo "FAIL: the unprivileged user can enter $private, so this case tests nothing"
    rm -rf "$private"
    exit 1
  fi
  TMPDIR=$private bash "$0"
  status=$?
  rm -rf "$private"
  exit "$status"
fi

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A package surely not installed here, and one surely installed.
missing=sl
dpkg-query -W -f='${Status}' "$missing" 2>/dev/null | grep -q 'install ok installed' &&
  { echo "skipped: $missing is installed here"; exit 77; }
present=bash
# An architecture dpkg surely does not know here.
arch=s390x
dpkg --print-foreign-architectures | grep -qx "$arch" && { echo "skipped: dpkg knows $arch"; exit 77; }

# The copy must be reachable by the unprivileged user, which a private TMPDIR
# is not: it goes to the shared /tmp, whatever TMPDIR says.
work=$(mktemp -d /tmp/deps-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

# A PATH with the commands deps.sh uses, and no sudo.
mkdir "$work/bin"
for name in dpkg dpkg-query grep id sh; do
  ln -s "$(command -v "$name")" "$work/bin/$name"
done
# deps.sh beside a table of its own: a set over two lines, and one of one.
mkdir -p "$work/scripts/lib"
cp "$root/scripts/deps.sh" "$work/scripts/deps.sh"
printf 'declare -gA glowfield_packages=(\n  [demo]="%s\n    %s"\n  [present]="%s"\n)\n' \
  "$present" "$missing" "$present" >"$work/scripts/lib/targets.sh"

as_user() {
  nobody env -i HOME=/nonexistent PATH="$1" "$BASH" "$work/scripts/deps.sh" "${@:2}"
}

# 1. No root, no sudo, one package missing: named as a package, or through
# the set that holds it.
for request in "$present $missing" demo; do
  # shellcheck disable=SC2086 # the request is words
  as_user "$work/bin" $request >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -eq 1 ] || fail "$request: exit status $status, expected 1"
  grep -qx "Missing packages: $missing" "$work/err" || fail "$request: the missing package is not named"
  grep -qx "  apt-get update && apt-get install -y --no-install-recommends $missing" "$work/err" ||
    fail "$request: no command to run as root"
  grep -q 'sudo: command not found' "$work/err" && fail "$request: sudo was called"
  [ "$(wc -l <"$work/err")" -le 3 ] || fail "$request: more than a short message"
  dpkg-query -W -f='${Status}' "$missing" 2>/dev/null | grep -q 'install ok installed' &&
    fail "$missing was installed"
  sed "s/^/  $request: stderr: /" "$work/err"
done

# 2. A package of an architecture dpkg does not know: the command to add it
# comes first.
as_user "$work/bin" "$missing:$arch" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "$missing:$arch: exit status $status, expected 1"
[ "$(sed -n 3p "$work/err")" = "  dpkg --add-architecture $arch" ] ||
  fail "$missing:$arch: no dpkg --add-architecture $arch before the install"
dpkg --print-foreign-architectures | grep -qx "$arch" && fail "$arch was added to dpkg"

# 3. Nothing missing: nothing to do, as anyone, asked by package or by set.
for request in "$present" present; do
  as_user "$work/bin" "$request" >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -eq 0 ] || fail "$request: nothing missing, yet exit status $status"
  [ ! -s "$work/out" ] && [ ! -s "$work/err" ] ||
    fail "$request: nothing missing, yet it printed: $(cat "$work/out" "$work/err")"
done

# 4. With sudo: the front end is set inside sudo's command line, since sudo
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
