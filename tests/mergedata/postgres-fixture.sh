#!/usr/bin/env bash
# A throw-away PostgreSQL server for the ODBC tests: started in a private folder with no TCP
# port (a Unix socket in that folder only) and stopped by the process id it recorded.
#   postgres-fixture.sh start STATE   writes the server's folder into STATE ("" without a server)
#   postgres-fixture.sh stop STATE    stops that server and removes its folder
# The setup role "setup" logs in by trust; the test role "rmtest" by scram-sha-256 with the
# password in RM_PG_PASSWORD below. Without PostgreSQL installed, start leaves STATE empty
# and the tests that need the server skip.
set -euo pipefail
action=$1
state=$2
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 || true)
RM_PG_PASSWORD='pw;}x'

as_owner() {
  # initdb refuses to run as root: the server then runs as the postgres user.
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

start() {
  : > "$state"
  if [ -z "$bin" ] || { [ "$(id -u)" -eq 0 ] && ! id postgres >/dev/null 2>&1; }; then
    echo "postgres-fixture: no PostgreSQL here, its tests skip"
    return 0
  fi
  local dir
  dir=$(mktemp -d)
  chmod 755 "$dir"
  mkdir "$dir/socket"
  [ "$(id -u)" -eq 0 ] && chown postgres "$dir/socket" && chown postgres "$dir"
  as_owner "$bin/initdb" -D "$dir/data" -U setup --auth-local=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1
  cat > "$dir/hba.conf" <<HBA
local all setup trust
local all all scram-sha-256
HBA
  [ "$(id -u)" -eq 0 ] && chown postgres "$dir/hba.conf"
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 start \
    -o "-c listen_addresses='' -c unix_socket_directories='$dir/socket' -c hba_file='$dir/hba.conf' -c fsync=off" \
    >/dev/null
  as_owner "$bin/psql" -q -h "$dir/socket" -U setup -d postgres -v ON_ERROR_STOP=1 >/dev/null <<SQL
SET password_encryption = 'scram-sha-256';
CREATE ROLE rmtest LOGIN PASSWORD '$RM_PG_PASSWORD';
CREATE DATABASE rm OWNER rmtest ENCODING 'UTF8';
\c rm
SET ROLE rmtest;
CREATE TABLE 顧客 (番号 integer, 氏名 text, 誕生日 date, 残高 numeric(10,2));
INSERT INTO 顧客 VALUES (1, '山﨑', '1980-02-29', 1234.5), (2, '50%の客', '2001-12-31', -0.25),
  (3, NULL, NULL, NULL);
CREATE SEQUENCE 番号順;
CREATE TABLE rows100k AS
  SELECT i AS id, 'name ' || i AS name, DATE '2000-01-01' + (i % 3650) AS day, (i * 1.25)::numeric(12,2) AS amount
  FROM generate_series(1, 100000) AS i;
SQL
  echo "$dir" > "$state"
}

stop() {
  [ -f "$state" ] || return 0
  local dir
  dir=$(cat "$state")
  rm -f "$state"
  [ -n "$dir" ] && [ -d "$dir" ] || return 0
  if [ -f "$dir/data/postmaster.pid" ]; then
    local pid
    pid=$(head -1 "$dir/data/postmaster.pid")
    kill -INT "$pid" 2>/dev/null || true
    for _ in $(seq 1 300); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  rm -rf "$dir"
}

case "$action" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop STATE" >&2; exit 2 ;;
esac
