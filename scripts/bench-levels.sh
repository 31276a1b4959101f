#!/usr/bin/env bash
# The drawing's benchmarks built at -O2 and at -O3, run one after the other,
# and one table of both: each primitive's time at each level beside its
# floor, so a primitive that slows down at either level shows. The floor of
# a row is the faster of its two builds' floors (the C library's word fill,
# memcpy of the rows, the plain blend loop as the better level compiles it).
#
#   bash scripts/bench-levels.sh [--brief] [SOURCE]
#
# --brief: few, short repetitions (CI); SOURCE: another checkout to measure
# (this one by default). The builds are in build/bench-O2 and build/bench-O3
# (of SOURCE). Pin it to a core for figures worth keeping:
#   taskset -c 2 bash scripts/bench-levels.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/common.sh
tally_stage
log() { echo "$@"; }

reps=15
if [ "${1:-}" = --brief ]; then
  reps=3
  shift
fi
src=$(cd "${1:-.}" && pwd)

work=$(mktemp -d)
at_exit 'rm -rf "$work"'

raster='FillRect/600x600/whole|FillRect/1920x1080/whole|FillRect/600x600/500x500|FillRect/600x600/16x16|DrawRect/600x600/whole|DrawLine/600x600/horizontal|DrawLine/600x600/vertical'
draw='FillCircle/r100|FillCircle/r16|FillTriangle/10000px|FillTriangle/small 10px|DrawImage/256x256|DrawImageAlpha/256x256|DrawImage/sprite 32x32 of sheet|DrawSprite/64x64 turned 0.3|DrawSprite/64x64 mirrored|DrawSprite/64x64 scaled 2'

# Builds the two benchmarks at one level and runs them: the medians go to
# $work/<level>.csv as "name,ns".
measure() {
  local level=$1 dir="$src/build/bench-$1"
  cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_CXX_FLAGS_RELEASE=-$level -DNDEBUG" -DGLOWFIELD_BUILD_TESTS=OFF \
    -DGLOWFIELD_BUILD_EXAMPLES=OFF -DGLOWFIELD_BUILD_PROGRAM=OFF -DGLOWFIELD_INSTALL=OFF \
    "-DGLOWFIELD_WERROR=${GLOWFIELD_WERROR:-OFF}" >"$work/$level-configure.log" &&
    cmake --build "$dir" --target glowfield_bench_raster glowfield_bench_draw >"$work/$level-build.log" || {
    tail -n 30 "$work/$level-build.log" "$work/$level-configure.log" 2>/dev/null
    return 1
  }
  local bench filter
  for bench in raster draw; do
    if [ "$bench" = raster ]; then filter=$raster; else filter=$draw; fi
    "$dir/bench/glowfield_bench_$bench" "--benchmark_filter=^(Floor/)?($filter)\$" \
      --benchmark_repetitions="$reps" --benchmark_min_time=0.02 \
      --benchmark_out="$work/$level-$bench.csv" --benchmark_out_format=csv >/dev/null || return 1
  done
  # Google Benchmark's CSV: "name_median",iterations,real_time,cpu_time,time_unit,...
  cat "$work/$level"-raster.csv "$work/$level"-draw.csv | awk -F, '
    $1 ~ /_median"$/ {
      name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
      scale = $5 == "us" ? 1e3 : ($5 == "ms" ? 1e6 : 1)
      printf "%s,%.1f\n", name, $3 * scale
    }' >"$work/$level.csv"
}

passes "-O2 build and run" measure O2
passes "-O3 build and run" measure O3

# One row a case: both levels and the floor; every case must have all of them.
table() {
  { echo "$raster|$draw" | tr '|' '\n'; } | awk -F, -v o2="$work/O2.csv" -v o3="$work/O3.csv" '
    BEGIN {
      while ((getline line < o2) > 0) { split(line, f, ","); t2[f[1]] = f[2] }
      while ((getline line < o3) > 0) { split(line, f, ","); t3[f[1]] = f[2] }
      printf "%-32s %10s %10s %10s %7s %7s\n", "case (ns a call)", "-O2", "-O3", "floor", "-O2 x", "-O3 x"
    }
    {
      f2 = t2["Floor/" $0]; f3 = t3["Floor/" $0]
      if (t2[$0] == "" || t3[$0] == "" || f2 == "" || f3 == "") { missing = 1; print "missing: " $0; next }
      floor = f2 + 0 < f3 + 0 ? f2 : f3
      printf "%-32s %10.1f %10.1f %10.1f %6.2fx %6.2fx\n", $0, t2[$0], t3[$0], floor, t2[$0] / floor, t3[$0] / floor
    }
    END { exit missing }'
}
if [ -s "$work/O2.csv" ] && [ -s "$work/O3.csv" ]; then
  echo
  grep -m1 'model name' /proc/cpuinfo 2>/dev/null | sed 's/.*: /CPU: /' || true
  passes "every case timed at both levels" table
fi
tally_summary
