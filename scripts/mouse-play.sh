#!/usr/bin/env bash
# Plays a Japan region stage in the game's window with real X mouse events, from the title to
# the result and back to the menu (see scripts/mouse_play.py), on a virtual X server of its own.
#
#   scripts/mouse-play.sh [--bin PATH] [--size WxH] [--resize WxH] [--shots DIR]
#
# --size opens the window at that size; --resize changes it once the title shows (the window
# manager's way). Exit status 0 when the stage was played through, 77 when Xvfb, xdotool, xwd
# or ImageMagick is missing (QUORREL_WITH_XVFB=1 scripts/install-deps.sh installs them).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/build/default/app/quorrel
size=540x960
resize=
shots=()
while [ $# -gt 0 ]; do
  case $1 in
    --bin) bin=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --resize) resize=$2; shift 2 ;;
    --shots) shots=(--shots "$2"); shift 2 ;;
    *) echo "mouse-play: unknown option $1" >&2; exit 2 ;;
  esac
done
for tool in Xvfb xdotool xwd convert python3; do
  if ! command -v $tool >/dev/null 2>&1; then
    echo "mouse-play: $tool is missing; skipped (QUORREL_WITH_XVFB=1 scripts/install-deps.sh)"
    exit 77
  fi
done
[ -x "$bin" ] || { echo "mouse-play: no program at $bin (build it first)" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display number of its own, told by the server once it listens.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1400x2500x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
exec 3>&-
[ -s "$work/display" ] || { echo "mouse-play: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(head -1 "$work/display")

# A fresh data directory: the stage list starts locked as a new player sees it. The ranking
# address is one where nothing listens; the run sends nothing.
"$bin" --size "$size" --data-dir "$work/data" --ranking-url http://127.0.0.1:9/ >"$work/game.log" 2>&1 &
game_pid=$!
if [ -n "$resize" ]; then
  wid=
  for _ in $(seq 100); do
    wid=$(xdotool search --name '^Quorrel$' 2>/dev/null | head -1)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  sleep 1
  xdotool windowsize "$wid" "${resize%x*}" "${resize#*x}"
  sleep 0.5
fi
python3 "$root/scripts/mouse_play.py" "${shots[@]}"
status=$?
if ! kill -0 "$game_pid" 2>/dev/null; then
  echo "mouse-play: the game ended early:" >&2
  cat "$work/game.log" >&2
  status=1
fi
[ $status -ne 0 ] && tail -20 "$work/game.log" >&2
exit $status
