#!/usr/bin/env bash
# Runs a command with a throw-away PostgreSQL cluster: initialised in a temporary directory,
# listening only on a unix socket there, removed when the command ends (whatever way it ends).
# The command finds the cluster in QUORREL_TEST_POSTGRES_URL.
#
#   scripts/with-postgres.sh ctest --preset default
#
# PostgreSQL refuses to run as root; as root the cluster runs as the unprivileged user nobody.
set -euo pipefail

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
  echo "error: PostgreSQL's server programs are missing (scripts/install-deps.sh installs them)" >&2
  exit 1
fi

dir=$(mktemp -d /tmp/quorrel-pg.XXXXXX)
as=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$dir"
  as=(runuser -u nobody --)
fi
chmod 755 "$dir"

stop() {
  "${as[@]}" "$bindir/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap stop EXIT

"${as[@]}" "$bindir/initdb" -D "$dir/data" -U quorrel --auth=trust -E UTF8 --no-locale >"$dir/initdb.log" 2>&1 ||
  { cat "$dir/initdb.log" >&2; exit 1; }
# No TCP at all: the socket in the temporary directory is the only way in.
"${as[@]}" "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
  -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c max_connections=300 -c fsync=on" start >/dev/null ||
  { cat "$dir/server.log" >&2; exit 1; }

export QUORREL_TEST_POSTGRES_URL="postgresql:///postgres?host=$dir&user=quorrel"
echo "PostgreSQL test cluster on $dir"
set +e
"$@"
status=$?
set -e
exit $status
