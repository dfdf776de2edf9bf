#!/usr/bin/env bash
# Runs every benchmark program of the default build; extra arguments go to each program
# (for example --benchmark_filter=Step).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$root/build/default/bench
found=0
while IFS= read -r program; do
  found=1
  echo "== ${program#"$dir"/}"
  "$program" "$@"
done < <(find "$dir" -type f -executable -name '*_bench' | sort)
[ "$found" = 1 ] || { echo "error: no benchmark programs under $dir (run make build first)" >&2; exit 1; }
