#!/usr/bin/env bash
# Runs the game: in a window where a display can be opened, otherwise headless, playing the
# first Japan stage by --autoplay and printing the paths of the screenshots it takes.
#
# Unless a ranking address is given (--ranking-url, or QUORREL_RANKING_URL), a local ranking
# server runs alongside on 127.0.0.1:8765 with its SQLite file in its data directory, and is
# stopped when the game ends.
set -uo pipefail
bin=$1; shift
root=$(cd "$(dirname "$0")/.." && pwd)
out=${QUORREL_SCREENSHOT_DIR:-$root/screenshots}
server_bin=$(dirname "$bin")/../server/quorrel-ranking-server

args=("$@")
server_pid=
stop_server() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; fi
}
trap stop_server EXIT

wants_server=1
for a in "$@"; do [ "$a" = --ranking-url ] && wants_server=0; done
if [ -n "${QUORREL_RANKING_URL:-}" ]; then
  wants_server=0
  args+=(--ranking-url "$QUORREL_RANKING_URL")
fi
if [ $wants_server = 1 ] && [ -x "$server_bin" ]; then
  "$server_bin" --host 127.0.0.1 --port 8765 &
  server_pid=$!
  sleep 0.3
  # Another server on the port (one started by hand) serves the game just as well.
  if ! kill -0 "$server_pid" 2>/dev/null; then server_pid=; fi
fi

headless() {
  mkdir -p "$out"
  echo "No display: running headless, playing a stage by itself; screenshots go to $out"
  "$bin" --headless --autoplay HokkaidoTohoku --screenshot-dir "$out" "${args[@]}"
}

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then headless; exit $?; fi
"$bin" "${args[@]}"
status=$?
# 3: a display was named but could not be opened, and the program had nothing to play.
if [ $status -eq 3 ]; then headless; status=$?; fi
exit $status
