#!/usr/bin/env bash
# Refreshes the pictures of the screens in docs/screens/ (those of a play and those after it): plays HokkaidoTohoku by
# --autoplay, then tests/app/data/after_play.script (send, share, ranking, album, ...), against a
# throw-away ranking server on a free loopback port and a throw-away data directory that holds a
# save from an older build (40 coins earned). Run after building: scripts/after-play-screens.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/default}
work=$(mktemp -d)
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

"$build/server/quorrel-ranking-server" --host 127.0.0.1 --port 0 --data-dir "$work/server" --quiet \
  > "$work/server.log" 2>&1 &
server_pid=$!
url=
for _ in $(seq 50); do
  url=$(grep -o 'http://127\.0\.0\.1:[0-9]*/' "$work/server.log" || true)
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || { cat "$work/server.log" >&2; exit 1; }

# Other players' times this week, so the list around the player has neighbours.
i=0
for name in Kaede Riku Sora Hana Yuto Mei; do
  i=$((i + 1))
  "$build/tools/ranking/quorrel-ranking" --app 0 --url "$url" --data-dir "$work/players/$name" --name "$name" \
    send 1 $((360000 - 250 - 60 * i)) $((250 + 60 * i)) >/dev/null
done

mkdir -p "$work/data"
"$build/tools/save/quorrel-save" set "$work/data/preferences.json" TotalCoin int 40 >/dev/null
XDG_PICTURES_DIR="$work/pictures" "$build/app/quorrel" --headless --size 540x960 --lang en \
  --data-dir "$work/data" --screenshot-dir "$work/shots" --ranking-url "$url" \
  --autoplay HokkaidoTohoku --script "$root/tests/app/data/after_play.script"
for shot in title menu countdown play pause finish result share ranking album settings report; do
  if [ -f "$work/shots/$shot.png" ]; then cp "$work/shots/$shot.png" "$root/docs/screens/$shot.png"; fi
done
echo "docs/screens updated"
