#!/usr/bin/env bash
# Runs the real program under Xvfb for a few seconds, the same frame loop
# with the shading left out, and the loop shading every other block of frames,
# and prints the frame rate of the first two, their ratio, the time the
# shading adds to a frame beside the square-root floor of a 600 x 600 frame
# (its independent double square roots at the widest vector width, timed here
# too), and how each frame of the program divides into shading, upload,
# present and event handling. A preloaded probe (bench/frame_probe.cpp) times
# the SDL2 calls from outside; the program itself is the one that ships.
#
#   scripts/fps.sh [SECONDS_PER_RUN] [ROUNDS]        (defaults 4 and 3)
#
# The three programs take turns, ROUNDS times each; medians are reported.
# Environment: GLOWFIELD_BUILD_DIR (default build/release, configured with the
# release preset; another must be configured already), GLOWFIELD_FPS_DISPLAY (an X display such
# as :205 for the Xvfb to take; by default Xvfb picks a free one).
# Linux only: needs Xvfb (the xvfb package).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-4}"
rounds="${2:-3}"
build="${GLOWFIELD_BUILD_DIR:-build/release}"

command -v Xvfb >/dev/null || { echo "fps.sh: Xvfb is not installed (package xvfb)" >&2; exit 1; }

if [ "$build" = build/release ]; then
  cmake --preset release >/dev/null
elif [ ! -f "$build/CMakeCache.txt" ]; then
  echo "fps.sh: $build is not configured (cmake --preset <name> makes build/<name>)" >&2
  exit 1
fi
cmake --build "$build" --target glowfield glowfield_noshade glowfield_alternating \
  glowfield_frame_probe glowfield_sqrt_floor >/dev/null

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# A 24-bit screen larger than the window, as the window tests use.
xvfb_args=(-screen 0 1024x768x24 -nolisten tcp -noreset)
if [ -n "${GLOWFIELD_FPS_DISPLAY:-}" ]; then
  display="$GLOWFIELD_FPS_DISPLAY"
  Xvfb "$display" "${xvfb_args[@]}" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -S "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.05
  done
else
  Xvfb -displayfd 3 "${xvfb_args[@]}" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
  done
  display=":$(head -n1 "$work/display")"
fi
kill -0 "$xvfb_pid" 2>/dev/null || { echo "fps.sh: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }

mkdir -m 700 "$work/runtime"
probe="$(realpath "$build/libglowfield_frame_probe.so")"

# run PROGRAM OUTFILE: runs it for $seconds, then asks it to quit with SIGTERM
# (SDL2 turns that into the same quit event as closing the window). The
# probe writes OUTFILE, the program's own output goes to OUTFILE.out.
run() {
  local program="$1" out="$2"
  DISPLAY="$display" XDG_RUNTIME_DIR="$work/runtime" LD_PRELOAD="$probe" \
    GLOWFIELD_PROBE_OUT="$out" "$build/$program" >"$out.out" &
  local pid=$!
  sleep "$seconds"
  kill -TERM "$pid" 2>/dev/null || true
  local status=0
  wait "$pid" || status=$?
  if [ "$status" -ne 0 ] || [ ! -s "$out" ] ||
    { [ "$program" = glowfield_alternating ] && ! grep -q '^shaded_median_ms' "$out.out"; }; then
    echo "fps.sh: $program exited with status $status and no timings" >&2
    exit 1
  fi
}

field() { awk -v k="$1" '$1 == k { print $2 }' "$2"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "Frame rate under Xvfb ($display), $rounds rounds of ${seconds}s each"
for r in $(seq "$rounds"); do
  for program in glowfield glowfield_noshade; do
    run "$program" "$work/$program.$r"
    printf '  round %d  %-21s %8.1f fps\n' "$r" "$program" "$(field fps "$work/$program.$r")"
  done
  run glowfield_alternating "$work/alternating.$r"
  out="$work/alternating.$r.out"
  awk -v r="$r" -v s="$(field shaded_median_ms "$out")" -v p="$(field plain_median_ms "$out")" \
    'BEGIN { printf "  round %d  %-21s %8.3f ms a frame shaded, %.3f ms not\n", r, "glowfield_alternating", s, p }'
done

collect() { # collect PROGRAM KEY: the median of KEY over the rounds
  for r in $(seq "$rounds"); do field "$2" "$work/$1.$r"; done | median
}

fps="$(collect glowfield fps)"
fps_noshade="$(collect glowfield_noshade fps)"
echo
awk -v a="$fps" -v b="$fps_noshade" 'BEGIN {
  printf "glowfield          %8.1f fps  (%.3f ms a frame)\n", a, 1000 / a
  printf "without shading    %8.1f fps  (%.3f ms a frame)\n", b, 1000 / b
  printf "ratio              %8.3f\n", a / b
}'

# The floor between the rounds' runs would be timed under the same load; once
# after them is what a script can do without disturbing them.
floor_out="$("$build/glowfield_sqrt_floor" 600 600)"
floor_ms="$(awk '$1 == "sqrt_floor_ms" { print $2 }' <<<"$floor_out")"
floor_width="$(awk '$1 == "width" { print $2 }' <<<"$floor_out")"
shade_ms="$(collect glowfield shade_ms)"
# The median frame of each run is steadier than its mean (the frame rate):
# the odd frame the X server holds up does not move it. The first figure
# takes the program's median frame and the loop's without shading, run one
# after the other: both drift from run to run by about as much as the
# shading takes. The second takes both kinds of frame from the one run of
# the loop that shades every other block of frames, where the drift falls
# on both alike. Each is the median over the rounds, with its range.
spread() { # spread FILE: "median low high" of the numbers in FILE
  printf '%s %s %s\n' "$(median <"$1")" "$(sort -g "$1" | head -n1)" "$(sort -g "$1" | tail -n1)"
}
for r in $(seq "$rounds"); do
  awk -v a="$(field median_frame_ms "$work/glowfield.$r")" \
    -v b="$(field median_frame_ms "$work/glowfield_noshade.$r")" 'BEGIN { print a - b }'
done >"$work/added_programs"
for r in $(seq "$rounds"); do
  awk -v a="$(field shaded_median_ms "$work/alternating.$r.out")" \
    -v b="$(field plain_median_ms "$work/alternating.$r.out")" 'BEGIN { print a - b }'
done >"$work/added_alternating"
read -r programs_ms programs_low programs_high < <(spread "$work/added_programs")
read -r alternating_ms alternating_low alternating_high < <(spread "$work/added_alternating")
echo
awk -v a="$fps" -v b="$fps_noshade" -v f="$floor_ms" -v w="$floor_width" -v s="$shade_ms" \
  -v m="$programs_ms" -v ml="$programs_low" -v mh="$programs_high" \
  -v t="$alternating_ms" -v tl="$alternating_low" -v th="$alternating_high" 'BEGIN {
  printf "square-root floor  %8.3f ms a frame (%s)\n", f, w
  printf "shading adds       %8.3f ms a frame  = %.2f x the floor (shaded frames minus the others in the loop shading every other block; rounds %.2f to %.2f)\n", t, t / f, tl / f, th / f
  printf "                   %8.3f ms a frame  = %.2f x the floor (the program'"'"'s median frame minus the loop'"'"'s without shading; rounds %.2f to %.2f)\n", m, m / f, ml / f, mh / f
  added = 1000 / a - 1000 / b
  printf "                   %8.3f ms a frame  = %.2f x the floor (the same from the frame rates)\n", added, added / f
  printf "shade phase        %8.3f ms a frame  = %.2f x the floor (last event poll to texture upload)\n", s, s / f
}'
echo
echo "Where a frame goes (medians over the rounds of each run's mean):"
printf '  %-8s %10s %7s   %12s\n' phase glowfield share "no shading"
frame_ms="$(awk -v a="$fps" 'BEGIN { print 1000 / a }')"
for phase in shade upload copy present events; do
  ms="$(collect glowfield "${phase}_ms")"
  ms_noshade="$(collect glowfield_noshade "${phase}_ms")"
  awk -v p="$phase" -v ms="$ms" -v f="$frame_ms" -v n="$ms_noshade" \
    'BEGIN { printf "  %-8s %7.3f ms %6.1f %%   %9.3f ms\n", p, ms, 100 * ms / f, n }'
done
