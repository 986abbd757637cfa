#!/usr/bin/env bash
# Private MariaDB server for the demo and the tests: its data lives in a project-local
# folder, it listens on 127.0.0.1 only, and no system service is involved.
#   scripts/db.sh start|stop|status|env|load [--reset]
# VORTAN_DB_DIR (default .local/mariadb) and VORTAN_DB_PORT (default 33306) select the instance.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DIR="${VORTAN_DB_DIR:-$ROOT/.local/mariadb}"
PORT="${VORTAN_DB_PORT:-33306}"
SOCK="$DIR/mysqld.sock"
PIDFILE="$DIR/mysqld.pid"
# root over TCP for the tests and tools; the password is local to this private instance
ROOT_PASSWORD=vortan-root

client() { mariadb --no-defaults -uroot --socket="$SOCK" "$@"; }

running() { [[ -f "$PIDFILE" ]] && kill -0 "$(cat "$PIDFILE")" 2>/dev/null; }

start() {
    if running; then return 0; fi
    mkdir -p "$DIR"
    if [[ ! -d "$DIR/data/mysql" ]]; then
        mariadb-install-db --no-defaults --datadir="$DIR/data" --auth-root-authentication-method=socket \
            --skip-test-db --user="$(id -un)" >"$DIR/install.log" 2>&1
    fi
    # ONLY_FULL_GROUP_BY is on, as on head office's servers: the client must cope with it per session.
    mariadbd --no-defaults --datadir="$DIR/data" --socket="$SOCK" --pid-file="$PIDFILE" \
        --port="$PORT" --bind-address=127.0.0.1 --user="$(id -un)" \
        --log-error="$DIR/error.log" --skip-name-resolve \
        --sql-mode='ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION' \
        --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
        --innodb-buffer-pool-size=128M --innodb-flush-log-at-trx-commit=2 --max-connections=500 \
        >/dev/null 2>&1 &
    for _ in $(seq 1 120); do
        if client -e 'SELECT 1' >/dev/null 2>&1; then
            client -e "CREATE USER IF NOT EXISTS 'root'@'127.0.0.1' IDENTIFIED BY '$ROOT_PASSWORD';
                       GRANT ALL ON *.* TO 'root'@'127.0.0.1' WITH GRANT OPTION;"
            return 0
        fi
        sleep 0.5
    done
    echo "MariaDB did not start; see $DIR/error.log" >&2
    exit 1
}

stop() {
    if running; then
        kill "$(cat "$PIDFILE")"
        for _ in $(seq 1 60); do running || break; sleep 0.5; done
    fi
}

# Shell assignments: scripts take them with eval.
env_() {
    printf 'VORTAN_DB_HOST=127.0.0.1\nVORTAN_DB_PORT=%s\nVORTAN_DB_SOCKET=%q\n' "$PORT" "$SOCK"
    printf 'VORTAN_DB_ROOT_USER=root\nVORTAN_DB_ROOT_PASSWORD=%q\n' "$ROOT_PASSWORD"
}

# Loads the three databases with their schema and demo data. A database that already
# exists is left as it is, so the demo keeps what was typed into it; --reset reloads all.
load() {
    local reset="${1:-}"
    start
    local name kind
    for pair in "zovodozavu_:order" "vortan:erp" "caixa:legacy"; do
        name="${pair%%:*}"; kind="${pair##*:}"
        if [[ "$reset" == "--reset" ]]; then client -e "DROP DATABASE IF EXISTS \`$name\`"; fi
        if client -e "USE \`$name\`" 2>/dev/null; then continue; fi
        client -e "CREATE DATABASE \`$name\` CHARACTER SET utf8mb4"
        client "$name" <"$ROOT/db/schema/$kind.sql"
        client "$name" <"$ROOT/db/demo/$kind.sql"
    done
    local f
    for f in "$ROOT"/db/demo/users/*.sql; do client <"$f"; done
}

case "${1:-}" in
    start) start ;;
    stop) stop ;;
    status) if running; then echo "running on 127.0.0.1:$PORT (pid $(cat "$PIDFILE"))"; else echo "stopped"; exit 1; fi ;;
    env) env_ ;;
    load) load "${2:-}" ;;
    *) echo "usage: $0 start|stop|status|env|load [--reset]" >&2; exit 2 ;;
esac
