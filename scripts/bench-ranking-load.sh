#!/usr/bin/env bash
# The ranking server's load benchmark on SQLite and on a throw-away PostgreSQL cluster.
# QUORREL_LOAD_SECONDS shortens or lengthens each run (default 30).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exec "$root/scripts/with-postgres.sh" "$root/build/default/bench/server/ranking_load_bench" "$@"
