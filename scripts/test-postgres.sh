#!/usr/bin/env bash
# A throw-away PostgreSQL server on 127.0.0.1 for the tests, in a temporary folder.
#   source scripts/test-postgres.sh; start_test_postgres; ...; stop_test_postgres
# start_test_postgres exports VELMORA_TEST_POSTGRES, an ODBC connection string for a
# superuser of that server whose password is made up for this run.

start_test_postgres() {
  local bin port password owner=()
  bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
  VELMORA_TEST_PG_DIR=$(mktemp -d /tmp/velmora-pg.XXXXXX)
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres:postgres "$VELMORA_TEST_PG_DIR"
    owner=(runuser -u postgres --)
  fi
  VELMORA_TEST_PG_OWNER=("${owner[@]}")
  VELMORA_TEST_PG_BIN=$bin
  port=54329
  while (echo >"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
  password=$(head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n')
  printf '%s\n' "$password" >"$VELMORA_TEST_PG_DIR/pw"
  [ ${#owner[@]} -eq 0 ] || chown postgres:postgres "$VELMORA_TEST_PG_DIR/pw"
  "${owner[@]}" "$bin/initdb" -D "$VELMORA_TEST_PG_DIR/data" -U velmora_test --pwfile="$VELMORA_TEST_PG_DIR/pw" \
    -A scram-sha-256 -E UTF8 --locale=C >"$VELMORA_TEST_PG_DIR/initdb.log"
  rm -f "$VELMORA_TEST_PG_DIR/pw"
  "${owner[@]}" "$bin/pg_ctl" -D "$VELMORA_TEST_PG_DIR/data" -l "$VELMORA_TEST_PG_DIR/server.log" -w \
    -o "-p $port -c listen_addresses=127.0.0.1 -c unix_socket_directories=$VELMORA_TEST_PG_DIR -c fsync=off" start \
    >/dev/null
  export VELMORA_TEST_POSTGRES="Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=$port;Database=postgres;Uid=velmora_test;Pwd=$password"
}

stop_test_postgres() {
  [ -n "${VELMORA_TEST_PG_DIR:-}" ] || return 0
  "${VELMORA_TEST_PG_OWNER[@]}" "$VELMORA_TEST_PG_BIN/pg_ctl" -D "$VELMORA_TEST_PG_DIR/data" -m fast -w stop \
    >/dev/null || true
  rm -rf "$VELMORA_TEST_PG_DIR"
  VELMORA_TEST_PG_DIR=
}
