#!/usr/bin/env bash
# The mutation check's plan, as scripts/mutants.sh makes it before it builds
# anything: which mutants it makes, which it leaves out as data, and a
# reviewed equivalent that matches no mutant failing the check.
#
#   mutants_test.sh          on a small tree of its own beside a copy of the tool
#   mutants_test.sh --tree   on this tree: every entry of
#                            scripts/mutants-equivalent.txt matches today's code,
#                            every product folder is mutated, the key codes are not
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The tool's list, its messages and status: list_in DIR ARGS...
list_in() {
  (cd "$1" && bash scripts/mutants.sh "${@:2}") >"$work/out" 2>"$work/err"
  status=$?
}
# The statements of the listed mutants ("- " lines), the statements as
# mutated ("+ " lines), the files ("@ " lines).
statements() { sed -n 's/^- //p' "$work/out"; }
mutated() { sed -n 's/^+ //p' "$work/out"; }
files() { sed -n 's/^@ \([^:]*\):.*/\1/p' "$work/out" | sort -u; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ "${1:-}" = --tree ]; then
  list_in "$root" --list --all
  [ "$status" -eq 0 ] || fail "the plan of this tree failed ($status): $(cat "$work/err")"
  grep 'stale' "$work/err" && fail "stale equivalents in scripts/mutants-equivalent.txt"
  for dir in app platform geometry image draw include/glowfield; do
    files | grep -q "^$dir/[^/]*$" || fail "no mutant of $dir/"
  done
  files | grep -q '^include/glowfield/input\.h$' || fail "the public header input.h is not mutated"
  files | grep -q '^include/glowfield/keys\.h$' && fail "the key codes of keys.h are mutated"
  statements | grep -q 'kPrintable' && fail "the font's glyph table is mutated"
  files | grep -v -E '^(app|platform|geometry|image|draw|include/glowfield)/' |
    sed 's/^/outside the product: /' | grep . && fail "mutants outside the product folders"
  [ "$failures" -eq 0 ] && echo "mutants.sh: this tree's plan is sound ($(tail -n 1 "$work/err"))"
  [ "$failures" -eq 0 ]
  exit
fi

# The tool beside a product of its own: one file in each product folder, one
# in a folder that is not product code.
tree=$work/tree
mkdir -p "$tree/scripts/lib"
cp "$root/scripts/mutants.sh" "$tree/scripts/"
cp "$root/scripts/lib/mutants.pl" "$tree/scripts/lib/"
put() { mkdir -p "$(dirname "$tree/$1")" && cat >"$tree/$1"; }
put app/code.cpp <<'CPP'
// A byte table, and a constant among code.
static const unsigned char kBytes[] = {0x10, 0x20, 'x'};
constexpr int kLimit = 7;

int Pick(int i)
{
    if (i > kLimit)
        return kBytes[0];
    return i + 1;
}
CPP
put draw/glyphs.cpp <<'CPP'
// Pictures made into rows by a call on each literal picture.
constexpr Rows kGlyphs[] = {
    Make("#.."
         ".#."),
    Make("..."),
};

int Width() { return 5 * 2; }
CPP
put include/glowfield/codes.h <<'CPP'
// Nothing but named constants: the codes of the keys.
static constexpr int kCodeA = 4;
static constexpr int kCodeB = -5;
static constexpr bool kCodeC = true;
CPP
put include/glowfield/api.h <<'CPP'
inline int Twice(int v) { return v * 2; }
CPP
put platform/p.cpp <<'CPP'
int Platform(int v) { return v - 1; }
CPP
put geometry/g.cpp <<'CPP'
int Geometry(int v) { return v + 3; }
CPP
put image/i.h <<'CPP'
inline bool Image(int v) { return v < 9; }
CPP
put tests/t.cpp <<'CPP'
int Test(int v) { return v + 4; }
CPP
touch "$tree/scripts/mutants-equivalent.txt"
# A run installs packages before it builds: this one only leaves a mark.
cat >"$tree/scripts/deps.sh" <<'SH'
#!/bin/sh
touch "$(dirname "$0")/../deps-ran"
exit 1
SH

# 1. What is mutated: every product folder, the code and a lone constant; not
# the tables, not a file of constants, not the tests.
list_in "$tree" --list --all
[ "$status" -eq 0 ] || fail "the plan failed ($status): $(cat "$work/err")"
for dir in app platform geometry image draw include/glowfield; do
  files | grep -q "^$dir/" || fail "nothing of $dir/ is mutated"
done
files | grep -q '^tests/' && fail "the tests are mutated"
files | grep -q 'codes\.h' && fail "a file of nothing but constants is mutated"
statements | grep -q 'kBytes\[\] =' && fail "the byte table is mutated"
statements | grep -q 'kGlyphs' && fail "the table of pictures is mutated"
for wanted in 'constexpr int kLimit = 7;' 'if (i > kLimit) return kBytes[0];' 'return 5 * 2;' 'return v * 2;'; do
  statements | grep -qxF "$wanted" || fail "no mutant of: $wanted"
done
grep -q ' of data left out' "$work/err" || fail "the data left out is not counted: $(cat "$work/err")"
listed=$(grep -c '^@ ' "$work/out")
# What the equivalents below stand for: one mutant, and every mutant of a statement.
reviewed=$((1 + $(statements | grep -cxF 'return 5 * 2;')))

# 2. Reviewed equivalents: one that matches is left out; one whose statement
# has changed, or whose file is gone, fails the plan, named with its line,
# before anything is built; one of another file is not judged by --file.
entry_matching='@ app/code.cpp: reviewed (matches)
- if (i > kLimit) return kBytes[0];
+ if (i >= kLimit) return kBytes[0];
@ draw/glyphs.cpp: reviewed (every mutant of the statement)
- return 5 * 2;
+ *'
entry_changed='@ app/code.cpp: reviewed when the limit was 6
- constexpr int kLimit = 6;
+ constexpr int kLimit = 7;'
entry_gone='@ platform/glowfield/old.h: reviewed before the file moved
- int x = 1;
+ int x = 2;'
# name | equivalents | arguments | status | in stderr | not in the list
cases=(
  "matching|$entry_matching|--list --all|0||if (i >= kLimit) return kBytes[0];"
  "changed|$entry_matching
$entry_changed|--list --all|1|7: app/code.cpp: reviewed when the limit was 6|"
  "gone|$entry_gone|--list|1|1: platform/glowfield/old.h: reviewed before the file moved|"
  "changed, run|$entry_changed|--sample 3|1|1: app/code.cpp: reviewed when the limit was 6|"
  "gone, run|$entry_gone|--all|1|1: platform/glowfield/old.h: reviewed before the file moved|"
  "changed, another file|$entry_changed|--list --file p.cpp|0||"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name equivalents arguments expected says absent <<<"${c//$'\n'/$'\r'}"
  printf '%s\n' "${equivalents//$'\r'/$'\n'}" >"$tree/scripts/mutants-equivalent.txt"
  # shellcheck disable=SC2086 # the arguments are words
  list_in "$tree" $arguments
  [ "$status" -eq "$expected" ] || fail "$name: status $status, expected $expected: $(cat "$work/err")"
  if [ -n "$says" ]; then
    grep -qF "stale equivalent (no such mutant now): scripts/mutants-equivalent.txt:$says" "$work/err" ||
      fail "$name: the stale entry is not named: $(cat "$work/err")"
    [ ! -e "$tree/deps-ran" ] || fail "$name: it went on to install and build"
  fi
  [ -z "$absent" ] || ! mutated | grep -qxF "$absent" || fail "$name: the reviewed equivalent is listed"
done
# The matching entries leave out what they stand for, and nothing else.
printf '%s\n' "$entry_matching" >"$tree/scripts/mutants-equivalent.txt"
list_in "$tree" --list --all
left=$((listed - $(grep -c '^@ ' "$work/out")))
[ "$left" -eq "$reviewed" ] || fail "the matching entries left out $left mutants, not $reviewed"
statements | grep -qxF 'return 5 * 2;' && fail "a mutant of a statement reviewed whole is listed"
grep -qF "($reviewed known equivalents" "$work/err" || fail "the equivalents are not counted: $(cat "$work/err")"

[ "$failures" -eq 0 ] && echo "mutants.sh: all checks passed"
[ "$failures" -eq 0 ]
