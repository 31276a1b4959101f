#!/usr/bin/env bash
# How strong is the test suite? Plants one fault at a time in a scratch copy
# of the product code (app/, platform/, geometry/), rebuilds that copy
# incrementally, runs the fast suite (everything but the reliability label)
# and reports whether some test failed: the fault was caught. Every fault of
# the list must be caught.
#
#   scripts/mutants.sh [FILTER]     only the faults whose line names FILTER
#   scripts/mutants.sh --check      only tells whether every entry still fits
#
# Environment:
#   GLOWFIELD_MUTANTS        the list (default: scripts/mutants.txt)
#   GLOWFIELD_MUTANT_JOBS    parallel builds and tests (default: nproc)
#
# The list holds one fault per entry:
#   @ <file>: <what the fault is>
#   - <exact text of the product code>       (one or more lines)
#   + <the text that replaces it>            (one or more lines)
# The text after "- " must occur exactly once in the file; otherwise the
# entry is stale (the code moved on) and is reported as such, never skipped.
#
# Ends with "mutants: N caught, N survived" (and ", N stale" if any); exits
# non-zero when a fault survived, an entry is stale or does not build, or the
# unchanged code fails its own tests.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

list=${GLOWFIELD_MUTANTS:-$root/scripts/mutants.txt}
jobs=${GLOWFIELD_MUTANT_JOBS:-$(nproc 2>/dev/null || echo 2)}
filter=${1:-}
check_only=0
if [ "$filter" = --check ]; then
  check_only=1
  filter=
fi

log() { printf '[mutants] %s\n' "$*" >&2; }

[ "$check_only" -eq 1 ] || bash scripts/deps.sh

scratch=$(mktemp -d "${TMPDIR:-/tmp}/glowfield-mutants-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'exit 130' INT TERM
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The scratch copy: the sources as they are in this tree, edits included.
mkdir "$scratch/src"
tar -C "$root" --exclude='./build*' --exclude=./dist --exclude=./.git -cf - . | tar -C "$scratch/src" -xf -
src=$scratch/src
build=$scratch/build

# mutant ACTION INDEX: "count" prints how many entries the list has; "show"
# prints the entry's "file: what"; "check" tells (status 3 and why) whether
# its text is in the scratch copy exactly once; "apply" plants it there.
mutant() {
  perl -e '
    use strict; use warnings;
    my ($action, $index, $list, $src) = @ARGV;
    open(my $in, "<", $list) or die "cannot read $list: $!\n";
    my @entries; my $e;
    while (my $line = <$in>) {
      chomp $line;
      if ($line =~ /^@ ([^:]+): (.*)$/) { $e = { file => $1, what => $2, from => [], to => [] }; push @entries, $e; }
      elsif ($line =~ /^- (.*)$/ && $e) { push @{$e->{from}}, $1; }
      elsif ($line =~ /^\+ (.*)$/ && $e) { push @{$e->{to}}, $1; }
      elsif ($line =~ /^\s*(#.*)?$/) { }
      else { die "$list:$.: not understood: $line\n"; }
    }
    if ($action eq "count") { print scalar(@entries), "\n"; exit 0; }
    my $m = $entries[$index] or die "no entry $index\n";
    die "entry $index ($m->{file}) has no - or no + lines\n" unless @{$m->{from}} && @{$m->{to}};
    if ($action eq "show") { print "$m->{file}: $m->{what}\n"; exit 0; }
    my $from = join("\n", @{$m->{from}});
    my $to = join("\n", @{$m->{to}});
    my $path = "$src/$m->{file}";
    open(my $f, "<", $path) or do { print STDERR "no file $m->{file}\n"; exit 3; };
    local $/; my $text = <$f>; close $f;
    my ($count, $at) = (0, -1);
    for (my $p = index($text, $from); $p >= 0; $p = index($text, $from, $p + 1)) { $count++; $at = $p; }
    if ($count != 1) { print STDERR "its text occurs $count times in $m->{file}:\n$from\n"; exit 3; }
    exit 0 if $action eq "check";
    substr($text, $at, length($from)) = $to;
    open(my $out, ">", $path) or die "cannot write $path: $!\n";
    print $out $text; close $out;
  ' "$1" "$2" "$list" "$src"
}

# The first test that failed, from a ctest log.
first_failure() {
  sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .*\*\*\*.*/\1/p' "$1" | head -n 1
}

# The fast suite, stopping at its first failure. The tests that run in
# their own process without a window go first: they take a second in all
# and catch most faults, which then need not wait for a window test to time
# out. Then the whole fast suite, those tests again included.
run_suite() {
  ctest --test-dir "$build" -L '^fast$' -j "$jobs" --timeout 120 \
    --stop-on-failure --no-tests=error >"$1" 2>&1 &&
    ctest --test-dir "$build" -LE reliability -j "$jobs" --timeout 120 --stop-on-failure \
      --no-tests=error >>"$1" 2>&1
}

# Every entry must still fit the code, before anything is built.
total=$(mutant count 0)
selected=()
stale=0
for ((i = 0; i < total; i++)); do
  name=$(mutant show "$i")
  [ -z "$filter" ] || [[ "$name" == *"$filter"* ]] || continue
  if mutant check "$i" 2>"$scratch/why"; then
    selected+=("$i")
  else
    printf 'stale     %s\n' "$name"
    sed 's/^/            /' "$scratch/why"
    stale=$((stale + 1))
  fi
done
[ "${#selected[@]}" -gt 0 ] || [ "$stale" -gt 0 ] || { log "no entry matches '$filter'"; exit 2; }
if [ "$check_only" -eq 1 ]; then
  echo "mutants: ${#selected[@]} fit, $stale stale"
  [ "$stale" -eq 0 ]
  exit
fi

t0=$(date +%s)
log "building the unchanged copy ($jobs jobs)"
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DGLOWFIELD_BUILD_BENCHMARKS=OFF >"$scratch/configure.log" 2>&1 ||
  { cat "$scratch/configure.log" >&2; exit 1; }
cmake --build "$build" -j "$jobs" >"$scratch/build.log" 2>&1 || { cat "$scratch/build.log" >&2; exit 1; }
if ! run_suite "$scratch/suite.log"; then
  cat "$scratch/suite.log" >&2
  log "the unchanged code fails its tests: nothing to measure"
  exit 1
fi
log "unchanged copy built and passing in $(($(date +%s) - t0)) s"

caught=0
survived=0
broken=0
for i in "${selected[@]}"; do
  name=$(mutant show "$i")
  file=${name%%: *}
  cp "$src/$file" "$scratch/original"
  mutant apply "$i"
  t=$(date +%s)
  if ! cmake --build "$build" -j "$jobs" >"$scratch/build.log" 2>&1; then
    printf 'no build  %s\n' "$name"
    grep -m 3 'error' "$scratch/build.log" | sed 's/^/            /' || true
    broken=$((broken + 1))
  elif run_suite "$scratch/suite.log"; then
    printf 'SURVIVED  %s (%d s)\n' "$name" "$(($(date +%s) - t))"
    survived=$((survived + 1))
  else
    printf 'caught    %s (%d s, by %s)\n' "$name" "$(($(date +%s) - t))" \
      "$(first_failure "$scratch/suite.log")"
    caught=$((caught + 1))
  fi
  # Back to the unchanged text, with a fresh time stamp so it is rebuilt.
  cat "$scratch/original" >"$src/$file"
done
log "all in $(($(date +%s) - t0)) s"

summary="mutants: $caught caught, $survived survived"
[ "$stale" -eq 0 ] || summary+=", $stale stale"
[ "$broken" -eq 0 ] || summary+=", $broken not building"
echo "$summary"
[ "$survived" -eq 0 ] && [ "$stale" -eq 0 ] && [ "$broken" -eq 0 ]
