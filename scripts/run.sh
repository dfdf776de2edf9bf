#!/usr/bin/env bash
# Runs the game: in a window where a display can be opened, otherwise headless with the demo
# input script, printing the paths of the screenshots it takes.
set -uo pipefail
bin=$1; shift
root=$(cd "$(dirname "$0")/.." && pwd)
out=${QUORREL_SCREENSHOT_DIR:-$root/screenshots}

headless() {
  mkdir -p "$out"
  echo "No display: running headless with the demo input script; screenshots go to $out"
  exec "$bin" --headless --script "$root/assets/demo/demo.script" --screenshot-dir "$out" "$@"
}

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then headless "$@"; fi
"$bin" "$@"
status=$?
# 3: a display was named but could not be opened, and the program had nothing to play.
if [ $status -eq 3 ]; then headless "$@"; fi
exit $status
