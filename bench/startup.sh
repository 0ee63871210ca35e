#!/usr/bin/env bash
# Start-up time of each flavour: from the launch (exec, so the dynamic loader counts) to the first
# frame that shows the first screen (Home with its chips and cards), with the local cloud already
# seeded by a first launch, beside an empty Qt Quick window (bench/empty_window) launched and timed
# the same way, the launches interleaved. Prints the medians and ranges of 15 launches each and
# their ratio; the target is 1.5x the empty window. Beside them, the same window drawing one
# rounded rectangle, one line of text and one image (empty_window --draw): the least that a first
# frame showing anything draws, so what the graphics driver charges for drawing at all shows apart.
# All run in a real window (xcb) on an Xvfb of their own, as on a desktop, with OpenGL; without
# Xvfb, offscreen with the software renderer.
set -euo pipefail
build="${BRIVEL_BUILD_DIR:-build}"
runs=15
target=1.5
status=0

# first_frame EXECUTABLE [ARGUMENT...]: the milliseconds from its exec to its first frame, as it
# reports them.
# The launcher stamps CLOCK_MONOTONIC into BRIVEL_LAUNCHED_AT just before exec().
first_frame() {
  local line
  line="$(BRIVEL_FIRST_FRAME=1 timeout 30 python3 -c '
import os, sys, time
os.environ["BRIVEL_LAUNCHED_AT"] = str(time.clock_gettime_ns(time.CLOCK_MONOTONIC))
os.execv(sys.argv[1], sys.argv[1:])' "$@" 2>/dev/null | grep -m1 'first frame after' || true)"
  [ -n "$line" ] || { echo "startup: $1 showed no first frame" >&2; return 1; }
  echo "$line" | grep -o '[0-9]\+'
}
# sorted VALUES...: the values in ascending order, one a line.
sorted() { printf '%s\n' "$@" | sort -n; }

export QT_QUICK_CONTROLS_STYLE=Basic
platform=offscreen
if command -v Xvfb >/dev/null 2>&1; then
  exec {display_fd}<> <(:)
  Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset >"/proc/self/fd/$display_fd" 2>/dev/null &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true' EXIT
  read -r -t 10 -u "$display_fd" display
  export DISPLAY=":$display"
  platform=xcb
fi
export QT_QPA_PLATFORM="$platform"
all_bare=()
all_drawn=()
for app in Quovix Brivel; do
  home="$(mktemp -d)"
  export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
  # First launch: signs in, seeds the catalogue, shows onboarding once.
  timeout -s INT 6 "$build/App/$app" >/dev/null 2>&1 || true
  times=()
  bare=()
  drawn=()
  for _ in $(seq "$runs"); do
    bare+=("$(first_frame "$build/bench/empty_window")")
    drawn+=("$(first_frame "$build/bench/empty_window" --draw)")
    times+=("$(first_frame "$build/App/$app")")
  done
  all_bare+=("${bare[@]}")
  all_drawn+=("${drawn[@]}")
  mapfile -t times < <(sorted "${times[@]}")
  mapfile -t bare < <(sorted "${bare[@]}")
  mapfile -t drawn < <(sorted "${drawn[@]}")
  median="${times[$((runs / 2))]}"
  bare_median="${bare[$((runs / 2))]}"
  drawn_median="${drawn[$((runs / 2))]}"
  echo "startup $app: median ${median} ms (min ${times[0]}, max ${times[$((runs - 1))]}); empty Qt Quick window:" \
    "median ${bare_median} ms (min ${bare[0]}, max ${bare[$((runs - 1))]}); drawing one of each kind: median" \
    "${drawn_median} ms (min ${drawn[0]}, max ${drawn[$((runs - 1))]}); $runs launches each"
  awk -v app="$app" -v platform="$platform" -v t="$median" -v b="$bare_median" -v n="$runs" -v goal="$target" 'BEGIN {
    ratio = (b > 0 ? t / b : 0)
    printf "figure | start-up from the launch to the first frame of Home, %s, %s (median of %d) | %d ms | empty Qt Quick window %d ms | %.2fx | %.1fx\n",
      app, platform, n, t, b, ratio, goal
    exit (ratio <= goal ? 0 : 1) }' || status=1
  awk -v app="$app" -v t="$median" -v d="$drawn_median" 'BEGIN {
    printf "figure | the same, beside the window drawing one rectangle, one line of text and one image | %d ms | that window %d ms | %.2fx | -\n",
      t, d, (d > 0 ? t / d : 0) }'
  rm -rf "$home"
done
mapfile -t all_bare < <(sorted "${all_bare[@]}")
mapfile -t all_drawn < <(sorted "${all_drawn[@]}")
n="${#all_bare[@]}"
awk -v platform="$platform" -v d="${all_drawn[$((n / 2))]}" -v b="${all_bare[$((n / 2))]}" -v n="$n" 'BEGIN {
  printf "figure | a Qt Quick window of the same size drawing one rounded rectangle, one line of text and one image, %s (median of %d) | %d ms | the empty window %d ms | %.2fx | -\n",
    platform, n, d, b, (b > 0 ? d / b : 0) }'
exit "$status"
