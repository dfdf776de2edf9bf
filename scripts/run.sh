#!/usr/bin/env bash
# Runs the game: in a window where a display exists, otherwise headless with the demo script.
set -euo pipefail
bin=$1; shift
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" "$@"
fi
out=${QUORREL_SCREENSHOT_DIR:-$root/screenshots}
mkdir -p "$out"
echo "No display found: running headless with the demo input script; screenshots go to $out"
exec "$bin" --headless --fixed-dt --script "$root/assets/demo/demo.script" --screenshot-dir "$out" "$@"
