#!/usr/bin/env bash
# What an album costs each flavour in memory in a real window (window_memory.py): the resident set
# above idle with eight large photos picked, once the album is made and after a generation, beside
# the album's eight 1024 x 1024 crops. Needs Xvfb and xdotool (as the real-window road test);
# skipped without them. Exits non-zero above the target.
set -euo pipefail
build="${BRIVEL_BUILD_DIR:-build}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 || { echo "window_memory: no Xvfb or xdotool; skipped" >&2; exit 0; }
status=0
for app in Quovix Brivel; do
  out="$(mktemp -d)"
  /usr/bin/python3 "$here/window_memory.py" "$build/App/$app" "${app,,}" "$out" || status=1
  rm -rf "$out"
done
exit "$status"
