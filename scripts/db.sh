#!/usr/bin/env bash
# Private MariaDB server for the demo and the tests: its data lives in a project-local
# folder, it listens on 127.0.0.1 only, and no system service is involved.
#   scripts/db.sh start|stop|status|env|load [--reset | --scale [FACTOR]]|free-port
# VORTAN_DB_DIR (default .local/mariadb) and VORTAN_DB_PORT (default 33306) select the instance;
# VORTAN_DB_SSL=off starts it without TLS, VORTAN_DB_SQL_MODE replaces its SQL mode,
# VORTAN_DB_BUFFER_POOL its InnoDB buffer pool (default 128M).
set -euo pipefail
# Everything the instance keeps (root password, keys, data) is for this account only.
umask 077

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DIR="${VORTAN_DB_DIR:-$ROOT/.local/mariadb}"
# mariadbd changes into its data folder, so every path handed to it must be absolute.
[[ "$DIR" == /* ]] || DIR="$PWD/$DIR"
PORT="${VORTAN_DB_PORT:-33306}"
SSL="${VORTAN_DB_SSL:-on}"
# ONLY_FULL_GROUP_BY is on, as on head office's servers: the client must cope with it per session.
SQL_MODE="${VORTAN_DB_SQL_MODE-ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION}"
BUFFER_POOL="${VORTAN_DB_BUFFER_POOL:-128M}"
PIDFILE="$DIR/mysqld.pid"
PASSWORD_FILE="$DIR/root.password"
SSL_DIR="$DIR/ssl"
FILES_DIR="$DIR/files"

fail() {
    echo "db.sh: $1" >&2
    if [[ -n "${2:-}" && -s "$2" ]]; then
        echo "--- last lines of $2:" >&2
        tail -n 15 "$2" >&2
    fi
    exit 1
}

if ! [[ "$PORT" =~ ^[0-9]{1,5}$ ]] || ((PORT < 1 || PORT > 65535)); then
    fail "VORTAN_DB_PORT is not a port number: $PORT"
fi
[[ "$SSL" == on || "$SSL" == off ]] || fail "VORTAN_DB_SSL must be on or off, not: $SSL"
[[ "$BUFFER_POOL" =~ ^[0-9]+[KMG]?$ ]] || fail "VORTAN_DB_BUFFER_POOL is not a size (like 128M or 1G): $BUFFER_POOL"

# A Unix socket path holds at most 107 bytes; a deeper instance folder gets its socket in a
# short private folder under the temporary folder, named after the instance folder.
SOCK="$DIR/mysqld.sock"
SOCK_DIR=""
if (( $(printf %s "$SOCK" | wc -c) > 107 )); then
    SOCK_DIR="${TMPDIR:-/tmp}/vortan-db-$(id -u)-$(printf %s "$DIR" | sha256sum | cut -c1-16)"
    SOCK="$SOCK_DIR/mysqld.sock"
    (( $(printf %s "$SOCK" | wc -c) <= 107 )) || fail "socket path too long (over 107 bytes): $SOCK; use a shorter VORTAN_DB_DIR or TMPDIR"
fi

# On the socket, the account of the operating-system user that made the instance (root for root).
client() { mariadb --no-defaults -u"$(id -un)" --socket="$SOCK" "$@"; }

running() { [[ -f "$PIDFILE" ]] && kill -0 "$(cat "$PIDFILE")" 2>/dev/null; }

port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# Below the kernel's range for outgoing connections, so that no client socket of a running
# test takes the port between this choice and the server's bind.
free_port() {
    local candidate low=32768 span
    read -r low _ < /proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || true
    span=$((low - 20000))
    ((span >= 1000)) || span=30000
    for _ in $(seq 1 50); do
        candidate=$((20000 + RANDOM % span))
        if port_free "$candidate"; then echo "$candidate"; return 0; fi
    done
    fail "no free port found"
}

make_socket_dir() {
    [[ -n "$SOCK_DIR" ]] || return 0
    mkdir -p "$SOCK_DIR"
    # The name is predictable: refuse a folder someone else prepared for us.
    [[ -d "$SOCK_DIR" && ! -L "$SOCK_DIR" && -O "$SOCK_DIR" ]] || fail "$SOCK_DIR is not a folder of this user"
    chmod 700 "$SOCK_DIR"
}

# A CA, a server certificate for 127.0.0.1 and localhost, and a client certificate, all signed
# by that CA and valid for ten years; made once, into a side folder moved in place when complete.
make_certificates() {
    [[ -f "$SSL_DIR/client-key.pem" ]] && return 0
    local tmp="$SSL_DIR.new"
    rm -rf "$tmp"
    mkdir -p "$tmp"
    {
        openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=Vortan private server CA" \
            -keyout "$tmp/ca-key.pem" -out "$tmp/ca.pem"
        sign "$tmp" server "/CN=127.0.0.1" "subjectAltName=IP:127.0.0.1,DNS:localhost
extendedKeyUsage=serverAuth"
        sign "$tmp" client "/CN=vortan-client" "extendedKeyUsage=clientAuth"
        rm -f "$tmp"/*.csr
    } >"$DIR/ssl.log" 2>&1 || fail "could not make the TLS certificates" "$DIR/ssl.log"
    mv "$tmp" "$SSL_DIR"
}

# sign FOLDER NAME SUBJECT EXTENSIONS: a key and a certificate signed by the CA in FOLDER.
sign() {
    local dir="$1" name="$2" subject="$3" extensions="$4"
    openssl req -newkey rsa:2048 -nodes -subj "$subject" -keyout "$dir/$name-key.pem" -out "$dir/$name.csr"
    openssl x509 -req -in "$dir/$name.csr" -CA "$dir/ca.pem" -CAkey "$dir/ca-key.pem" -days 3650 \
        -set_serial "0x$(openssl rand -hex 8)" -extfile <(printf '%s\n' "$extensions") -out "$dir/$name-cert.pem"
}

# root over TCP for the tests and tools, with a password made for this instance. Run at every
# start, so an instance made with an older password (or none on file) is moved to the one on file.
# The statement goes through standard input: a password on a command line is visible to everyone.
grant_root() {
    if [[ ! -s "$PASSWORD_FILE" ]]; then
        openssl rand -hex 24 >"$PASSWORD_FILE"
    fi
    local password
    password="$(<"$PASSWORD_FILE")"
    client <<<"CREATE USER IF NOT EXISTS 'root'@'127.0.0.1' IDENTIFIED BY '$password';
ALTER USER 'root'@'127.0.0.1' IDENTIFIED BY '$password';
GRANT ALL ON *.* TO 'root'@'127.0.0.1' WITH GRANT OPTION;" || fail "could not set the root password" "$DIR/error.log"
}

# The port the running instance really listens on, asked of the server itself.
listening_port() { client -N -B -e 'SELECT @@port' 2>/dev/null || fail "the instance (pid $(cat "$PIDFILE")) does not answer on $SOCK" "$DIR/error.log"; }

check_running_port() {
    local actual
    actual="$(listening_port)"
    [[ "$actual" == "$PORT" ]] || fail "the instance in $DIR is already running on port $actual, not $PORT; stop it first (scripts/db.sh stop)"
}

start() {
    if running; then
        check_running_port
        grant_root
        return 0
    fi
    port_free "$PORT" || fail "port $PORT on 127.0.0.1 is already in use; choose another VORTAN_DB_PORT"
    # Each instance has temporary files of its own: instances set up side by side in one shared
    # folder trip over each other's temporary tables.
    mkdir -p "$DIR" "$FILES_DIR" "$DIR/tmp"
    make_socket_dir
    local tls=(--skip-ssl)
    if [[ "$SSL" == on ]]; then
        make_certificates
        tls=(--ssl-ca="$SSL_DIR/ca.pem" --ssl-cert="$SSL_DIR/server-cert.pem" --ssl-key="$SSL_DIR/server-key.pem")
    fi
    if [[ ! -d "$DIR/data/mysql" ]]; then
        # A relative data folder: mariadb-install-db does not quote it everywhere, so a space would break it.
        (cd "$DIR" && TMPDIR="$DIR/tmp" mariadb-install-db --no-defaults --datadir=./data --auth-root-authentication-method=socket \
            --skip-test-db --user="$(id -un)") >"$DIR/install.log" 2>&1 \
            || fail "mariadb-install-db failed" "$DIR/install.log"
    fi
    TMPDIR="$DIR/tmp" mariadbd --no-defaults --datadir="$DIR/data" --socket="$SOCK" --pid-file="$PIDFILE" \
        --port="$PORT" --bind-address=127.0.0.1 --user="$(id -un)" \
        --log-error="$DIR/error.log" --skip-name-resolve --secure-file-priv="$FILES_DIR" "${tls[@]}" \
        --sql-mode="$SQL_MODE" \
        --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
        --innodb-buffer-pool-size="$BUFFER_POOL" --innodb-flush-log-at-trx-commit=2 --max-connections=500 \
        >>"$DIR/error.log" 2>&1 &
    local pid=$!
    local refusal
    for _ in $(seq 1 120); do
        if refusal="$(client -e 'SELECT 1' 2>&1 >/dev/null)"; then
            grant_root
            return 0
        fi
        [[ "$refusal" != *"Access denied"* ]] || fail "MariaDB is running but refuses this user on its socket: $refusal"
        if ! kill -0 "$pid" 2>/dev/null; then
            local status=0
            wait "$pid" || status=$?
            fail "MariaDB stopped while starting on port $PORT (exit status $status)" "$DIR/error.log"
        fi
        sleep 0.5
    done
    fail "MariaDB (pid $pid) did not answer within 60 s; it is left running" "$DIR/error.log"
}

stop() {
    running || return 0
    kill "$(cat "$PIDFILE")"
    for _ in $(seq 1 60); do
        if ! running; then
            [[ -z "$SOCK_DIR" ]] || rmdir "$SOCK_DIR" 2>/dev/null || true
            return 0
        fi
        sleep 0.5
    done
    fail "MariaDB (pid $(cat "$PIDFILE")) did not stop within 30 s" "$DIR/error.log"
}

status() {
    running || { echo "stopped"; exit 1; }
    local actual
    actual="$(listening_port)"
    echo "running on 127.0.0.1:$actual (pid $(cat "$PIDFILE"))"
    [[ "$actual" == "$PORT" ]] || fail "not on port $PORT (VORTAN_DB_PORT)"
}

# Shell assignments: scripts take them with eval. The TLS files are empty without TLS.
env_() {
    local password="" ca="" cert="" key=""
    [[ -s "$PASSWORD_FILE" ]] && password="$(<"$PASSWORD_FILE")"
    if [[ "$SSL" == on ]]; then
        ca="$SSL_DIR/ca.pem" cert="$SSL_DIR/client-cert.pem" key="$SSL_DIR/client-key.pem"
    fi
    printf 'VORTAN_DB_HOST=127.0.0.1\nVORTAN_DB_PORT=%s\nVORTAN_DB_SOCKET=%q\n' "$PORT" "$SOCK"
    printf 'VORTAN_DB_ROOT_USER=root\nVORTAN_DB_ROOT_PASSWORD=%q\n' "$password"
    printf 'VORTAN_DB_SSL_CA=%q\nVORTAN_DB_SSL_CERT=%q\nVORTAN_DB_SSL_KEY=%q\n' "$ca" "$cert" "$key"
}

# Loads the three databases with their schema and demo data. A database that already
# exists is left as it is, so the demo keeps what was typed into it; --reset reloads all.
# --scale [FACTOR] reloads all and adds head office's volume (db/scale) times FACTOR (default 1).
load() {
    local reset="" factor=""
    case "${1:-}" in
        "") ;;
        --reset) reset=--reset ;;
        --scale)
            reset=--reset factor="${2:-1}"
            [[ "$factor" =~ ^[0-9]+(\.[0-9]+)?$ ]] && awk -v f="$factor" 'BEGIN { exit !(f > 0 && f <= 2) }' \
                || fail "the scale factor must be a number above 0 and at most 2, not: $factor"
            ;;
        *) fail "load takes --reset or --scale [FACTOR], not: $1" ;;
    esac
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
    if [[ -n "$factor" ]]; then
        for pair in "zovodozavu_:order" "vortan:erp"; do
            name="${pair%%:*}"; kind="${pair##*:}"
            local began=$SECONDS
            # Through standard input, so that the first failing statement stops the load.
            { printf 'SET @escala = %s;\n' "$factor"; cat "$ROOT/db/scale/common.sql" "$ROOT/db/scale/$kind.sql"; } \
                | client "$name" || fail "the scaled data of $name did not load"
            # Fresh statistics of the tables it filled (db/scale/KIND.tables), as head office's would be.
            client "$name" -e "ANALYZE TABLE $(paste -sd, "$ROOT/db/scale/$kind.tables")" >/dev/null
            echo "db.sh: $name scaled by $factor in $((SECONDS - began)) s"
        done
    fi
    local f
    for f in "$ROOT"/db/demo/users/*.sql; do client <"$f"; done
}

case "${1:-}" in
    start) start ;;
    stop) stop ;;
    status) status ;;
    env) env_ ;;
    load) shift; load "$@" ;;
    free-port) free_port ;;
    *) echo "usage: $0 start|stop|status|env|load [--reset | --scale [FACTOR]]|free-port" >&2; exit 2 ;;
esac
