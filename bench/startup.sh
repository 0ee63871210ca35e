#!/usr/bin/env bash
# Start-up time of each flavour: process start to the first frame of the main view, with the
# local cloud already seeded (a first launch runs for a few seconds beforehand), beside an empty
# Qt Quick window (bench/empty_window) timed the same way, its launches interleaved with the
# app's. Prints the medians and ranges of 10 launches each and their ratio; the target is under
# 400 ms.
set -euo pipefail
build="${BRIVEL_BUILD_DIR:-build}"
runs=10
status=0

# first_frame EXECUTABLE: the milliseconds the executable reports to its first frame.
first_frame() {
  local line
  line="$(BRIVEL_FIRST_FRAME=1 timeout 30 "$1" 2>/dev/null | grep -m1 'first frame after' || true)"
  [ -n "$line" ] || { echo "startup: $1 showed no first frame" >&2; return 1; }
  echo "$line" | grep -o '[0-9]\+'
}
# sorted VALUES...: the values in ascending order, one a line.
sorted() { printf '%s\n' "$@" | sort -n; }

export QT_QPA_PLATFORM=offscreen QT_QUICK_CONTROLS_STYLE=Basic
for app in Quovix Brivel; do
  home="$(mktemp -d)"
  export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
  # First launch: signs in, seeds the catalogue, shows onboarding once.
  timeout -s INT 6 "$build/App/$app" >/dev/null 2>&1 || true
  times=()
  bare=()
  for _ in $(seq "$runs"); do
    bare+=("$(first_frame "$build/bench/empty_window")")
    times+=("$(first_frame "$build/App/$app")")
  done
  mapfile -t times < <(sorted "${times[@]}")
  mapfile -t bare < <(sorted "${bare[@]}")
  median="${times[$((runs / 2))]}"
  bare_median="${bare[$((runs / 2))]}"
  echo "startup $app: median ${median} ms (min ${times[0]}, max ${times[$((runs - 1))]}); empty Qt Quick window:" \
    "median ${bare_median} ms (min ${bare[0]}, max ${bare[$((runs - 1))]}); $runs launches each"
  awk -v app="$app" -v t="$median" -v b="$bare_median" -v n="$runs" 'BEGIN {
    printf "figure | start-up to the first frame, %s (median of %d) | %d ms | empty Qt Quick window %d ms | %.2fx | under 400 ms\n",
      app, n, t, b, (b > 0 ? t / b : 0) }'
  [ "$median" -lt 400 ] || status=1
  rm -rf "$home"
done
exit "$status"
