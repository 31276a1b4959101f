#!/usr/bin/env bash
# The mutation check; what it does and its flags: scripts/lib/mutants.pl.
exec perl "$(dirname "$0")/lib/mutants.pl" "$@"
