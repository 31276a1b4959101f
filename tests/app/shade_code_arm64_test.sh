#!/usr/bin/env bash
# The shading as compiled for arm64: its loop takes two square roots at a
# time (fsqrt on v.2d), and no multiply-add is fused, so every product and
# sum is rounded as on the other targets.
#
#   shade_code_arm64_test.sh OBJDUMP OBJECT...
set -uo pipefail
objdump=$1
shift
code=$("$objdump" -d --no-show-raw-insn "$@") || { echo "FAIL: $objdump could not read $*"; exit 1; }
roots=$(grep -cE $'\tfsqrt\tv[0-9]+\\.2d' <<<"$code")
fused=$(grep -cE $'\tf(n?m(add|sub)|ml[as])\t' <<<"$code")
echo "shading code: $roots x fsqrt v.2d, $fused fused multiply-adds"
grep -E $'\tfsqrt\t' <<<"$code" | sed 's/^/    /'
status=0
[ "$roots" -gt 0 ] || { echo "FAIL: the shading loop takes no two square roots at a time"; status=1; }
[ "$fused" -eq 0 ] || { echo "FAIL: $fused fused multiply-adds"; status=1; }
exit "$status"
