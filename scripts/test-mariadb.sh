#!/usr/bin/env bash
# A throw-away MariaDB server on 127.0.0.1 for the tests, in a temporary folder.
#   source scripts/test-mariadb.sh; start_test_mariadb; ...; stop_test_mariadb
# start_test_mariadb exports VELMORA_TEST_MARIADB, an ODBC connection string for an
# administrator of that server whose password is made up for this run.

start_test_mariadb() {
  local port password user=()
  VELMORA_TEST_MARIADB_DIR=$(mktemp -d /tmp/velmora-mariadb.XXXXXX)
  if [ "$(id -u)" -eq 0 ]; then
    chown mysql:mysql "$VELMORA_TEST_MARIADB_DIR"
    user=(--user=mysql)
  fi
  port=33069
  while (echo >"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
  password=$(head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n')
  mariadb-install-db "${user[@]}" --datadir="$VELMORA_TEST_MARIADB_DIR/data" --auth-root-authentication-method=socket \
    --skip-test-db >"$VELMORA_TEST_MARIADB_DIR/install.log" 2>&1
  mariadbd --no-defaults "${user[@]}" --datadir="$VELMORA_TEST_MARIADB_DIR/data" --port="$port" \
    --bind-address=127.0.0.1 --socket="$VELMORA_TEST_MARIADB_DIR/socket" --pid-file="$VELMORA_TEST_MARIADB_DIR/pid" \
    --log-error="$VELMORA_TEST_MARIADB_DIR/server.log" --character-set-server=utf8mb4 \
    --collation-server=utf8mb4_bin --innodb-flush-log-at-trx-commit=0 >/dev/null 2>&1 &
  local i
  for i in $(seq 1 100); do
    [ -S "$VELMORA_TEST_MARIADB_DIR/socket" ] && break
    sleep 0.2
  done
  # The administrator of the tests signs in over TCP with a password, as a user would.
  mariadb --socket="$VELMORA_TEST_MARIADB_DIR/socket" -u root <<SQL
create user 'velmora_test'@'127.0.0.1' identified by '$password';
grant all privileges on *.* to 'velmora_test'@'127.0.0.1' with grant option;
SQL
  export VELMORA_TEST_MARIADB="Driver={MariaDB Unicode};Server=127.0.0.1;Port=$port;Uid=velmora_test;Pwd=$password"
}

stop_test_mariadb() {
  [ -n "${VELMORA_TEST_MARIADB_DIR:-}" ] || return 0
  if [ -f "$VELMORA_TEST_MARIADB_DIR/pid" ]; then
    kill "$(cat "$VELMORA_TEST_MARIADB_DIR/pid")" 2>/dev/null || true
    local i
    for i in $(seq 1 100); do
      [ -f "$VELMORA_TEST_MARIADB_DIR/pid" ] || break
      sleep 0.2
    done
  fi
  rm -rf "$VELMORA_TEST_MARIADB_DIR"
  VELMORA_TEST_MARIADB_DIR=
}
