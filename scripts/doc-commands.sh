#!/usr/bin/env bash
# Checks that every shell block (a fence tagged sh, bash, shell or console)
# in README.md and docs/*.md is either run as written by a test or marked as
# not meant to be run, so the docs cannot drift from the scripts unseen. The
# line just before the fence (blank lines aside) must be one of
#   <!-- run: FILE -->       FILE, relative to the top folder, holds each of
#                            the block's command lines as written (a trailing
#                            "# comment" aside), or reads the docs' blocks
#                            marked for it (a line with doc_block and FILE)
#   <!-- not run: REASON --> why no test runs it (it needs root, opens a
#                            window until closed, shows a usage form...)
# docs/testing.md describes the convention.
#
#   bash scripts/doc-commands.sh [TOP]    the project by default
#
# Prints each block that breaks the rule as FILE:LINE: why, then
# "N shell blocks, N run, N not run, N wrong"; exits 1 when any is wrong.
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top"

wrong=0 run=0 not_run=0 blocks=0
complain() {
  echo "$1: $2"
  wrong=$((wrong + 1))
}

# The command lines of the block: comments dropped, a line continued with a
# backslash joined to the next.
command_lines() {
  sed -E -e 's/[[:space:]]+#.*$//' -e '/^[[:space:]]*(#|$)/d' <<<"$1" |
    awk '{ line = line $0 } /\\$/ { sub(/\\$/, "", line); next } { print line; line = "" }'
}

# Whether FILE runs the block: it holds every command line as written, or it
# reads the blocks marked for it from the docs.
runs_it() {
  local file=$1 block=$2 line
  grep -F 'doc_block' "$file" | grep -qF -- "$file" && return 0
  while IFS= read -r line; do
    grep -qF -- "$line" "$file" || { echo "$line"; return 1; }
  done < <(command_lines "$block")
}

for doc in README.md docs/*.md; do
  [ -f "$doc" ] || continue
  # Each block as: its fence's line number, the marker line before it, and
  # its text, each ended by the record separator (octal 036).
  while IFS= read -r -d $'\036' number && IFS= read -r -d $'\036' marker &&
    IFS= read -r -d $'\036' block; do
    blocks=$((blocks + 1))
    where="$doc:$number"
    if [[ $marker =~ ^\<!--\ run:\ ([^ ]+)\ --\>$ ]]; then
      file=${BASH_REMATCH[1]}
      if [ ! -f "$file" ]; then
        complain "$where" "marked as run by $file, which does not exist"
      elif ! missing=$(runs_it "$file" "$block"); then
        complain "$where" "marked as run by $file, which does not hold the line: $missing"
      else
        run=$((run + 1))
      fi
    elif [[ $marker =~ ^\<!--\ not\ run:\ .*[^\ ].*\ --\>$ ]]; then
      not_run=$((not_run + 1))
    else
      complain "$where" "a shell block with neither <!-- run: FILE --> nor <!-- not run: REASON --> before it"
    fi
  done < <(awk '
    inside && /^```/ { printf "%s\036", text; inside = 0; next }
    inside { text = text $0 "\n"; next }
    /^```(sh|bash|shell|console)[[:space:]]*$/ { inside = 1; text = ""; printf "%d\036%s\036", FNR, last; next }
    /^```/ { fenced = !fenced; next }
    $0 != "" { last = $0 }' "$doc")
done

echo "$blocks shell blocks, $run run, $not_run not run, $wrong wrong"
[ "$wrong" -eq 0 ]
