#!/usr/bin/env bash
# Start-up time of each flavour: process start to the first frame of the main view, with the
# local cloud already seeded (a first launch runs for a few seconds beforehand). Prints the
# median and the range of 10 launches; the target is under 400 ms.
set -euo pipefail
build="${BRIVEL_BUILD_DIR:-build}"
runs=10
status=0
for app in Quovix Brivel; do
  home="$(mktemp -d)"
  export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
  export QT_QPA_PLATFORM=offscreen QT_QUICK_CONTROLS_STYLE=Basic
  # First launch: signs in, seeds the catalogue, shows onboarding once.
  timeout -s INT 6 "$build/App/$app" >/dev/null 2>&1 || true
  times=()
  for _ in $(seq "$runs"); do
    line="$(BRIVEL_FIRST_FRAME=1 timeout 30 "$build/App/$app" 2>/dev/null | grep -m1 'first frame after')"
    times+=("$(echo "$line" | grep -o '[0-9]\+')")
  done
  sorted=($(printf '%s\n' "${times[@]}" | sort -n))
  median="${sorted[$((runs / 2))]}"
  echo "startup $app: median ${median} ms (min ${sorted[0]}, max ${sorted[$((runs - 1))]}) over $runs launches; target < 400 ms"
  [ "$median" -lt 400 ] || status=1
  rm -rf "$home"
done
exit "$status"
