#!/usr/bin/env bash
# Start-up time of each flavour: from the launch (exec, so the dynamic loader counts) to the first
# frame that shows the first screen (Home with its chips and cards), with the local cloud already
# seeded by a first launch, beside the plainest program showing the same Home (bench/plain_home:
# plain QML, the same fonts and pictures), an empty Qt Quick window (bench/empty_window) and that
# window drawing one rounded rectangle, one line of text and one image (empty_window --draw), each
# launched and timed the same way, the launches interleaved. In three renderings: a real window
# (xcb) on an Xvfb of its own with OpenGL, as on a desktop; the offscreen platform (no display,
# Qt Quick's software renderer, as the tests run); and the real window with Qt Quick's software
# renderer (QT_QUICK_BACKEND=software). Prints the medians and ranges of BRIVEL_STARTUP_RUNS
# launches each (15) and the ratios; the target is the app at or under 1.0x the plain Home.
# Without Xvfb only the offscreen rendering is timed.
set -euo pipefail
build="${BRIVEL_BUILD_DIR:-build}"
runs="${BRIVEL_STARTUP_RUNS:-15}"
target=1.0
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
# median VALUES...: "median (min, max)" of the values.
summary() {
  local sorted
  mapfile -t sorted < <(printf '%s\n' "$@" | sort -n)
  echo "${sorted[$((${#sorted[@]} / 2))]} ${sorted[0]} ${sorted[$((${#sorted[@]} - 1))]}"
}

export QT_QUICK_CONTROLS_STYLE=Basic
renderings=(offscreen)
display=""
if command -v Xvfb >/dev/null 2>&1; then
  exec {display_fd}<> <(:)
  Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset >"/proc/self/fd/$display_fd" 2>/dev/null &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true' EXIT
  read -r -t 10 -u "$display_fd" display
  renderings=(xcb-opengl offscreen xcb-software)
fi
# rendering NAME: the environment of that rendering.
rendering() {
  unset DISPLAY QT_QUICK_BACKEND
  case "$1" in
    xcb-opengl) export QT_QPA_PLATFORM=xcb DISPLAY=":$display" ;;
    offscreen) export QT_QPA_PLATFORM=offscreen ;;
    xcb-software) export QT_QPA_PLATFORM=xcb DISPLAY=":$display" QT_QUICK_BACKEND=software ;;
  esac
}

for app in Quovix Brivel; do
  home="$(mktemp -d)"
  export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
  # First launch: signs in, seeds the catalogue, shows onboarding once.
  rendering offscreen
  timeout -s INT 6 "$build/App/$app" >/dev/null 2>&1 || true
  # The plain Home's five pictures: the catalogue's own, as the app's cards show them.
  mapfile -t pictures < <(find "$XDG_DATA_HOME" -path '*/catalogue/themes/*/sample-1.jpeg' | sort | head -n 5)
  plain=("$build/bench/plain_home")
  [ "$app" = Quovix ] && plain+=(--dark)
  plain+=("${pictures[@]}")
  for r in "${renderings[@]}"; do
    rendering "$r"
    times=() bare=() drawn=() plains=()
    for _ in $(seq "$runs"); do
      bare+=("$(first_frame "$build/bench/empty_window")")
      drawn+=("$(first_frame "$build/bench/empty_window" --draw)")
      plains+=("$(first_frame "${plain[@]}")")
      times+=("$(first_frame "$build/App/$app")")
    done
    read -r t t_min t_max <<<"$(summary "${times[@]}")"
    read -r p p_min p_max <<<"$(summary "${plains[@]}")"
    read -r b b_min b_max <<<"$(summary "${bare[@]}")"
    read -r d d_min d_max <<<"$(summary "${drawn[@]}")"
    echo "startup $app, $r: median ${t} ms (min ${t_min}, max ${t_max}); plain Home: median ${p} ms (min ${p_min}," \
      "max ${p_max}); empty window: median ${b} ms (min ${b_min}, max ${b_max}); drawing window: median ${d} ms" \
      "(min ${d_min}, max ${d_max}); $runs launches each, interleaved"
    awk -v app="$app" -v r="$r" -v t="$t" -v p="$p" -v b="$b" -v d="$d" -v n="$runs" -v goal="$target" 'BEGIN {
      ratio = (p > 0 ? t / p : 0)
      printf "figure | start-up from the launch to the first frame of Home, %s, %s (median of %d) | %d ms | the plain Home %d ms | %.2fx | %.1fx\n",
        app, r, n, t, p, ratio, goal
      printf "figure | the same beside the empty Qt Quick window, %s, %s | %d ms | the empty window %d ms | %.2fx | -\n",
        app, r, t, b, (b > 0 ? t / b : 0)
      printf "figure | the plain Home beside the empty window, %s colours, %s | %d ms | the empty window %d ms | %.2fx | -\n",
        app, r, p, b, (b > 0 ? p / b : 0)
      printf "figure | the window drawing one rounded rectangle, one line of text and one image, %s | %d ms | the empty window %d ms | %.2fx | -\n",
        r, d, b, (b > 0 ? d / b : 0)
      exit (ratio <= goal ? 0 : 1) }' || status=1
  done
  rm -rf "$home"
done
exit "$status"
