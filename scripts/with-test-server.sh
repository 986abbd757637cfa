#!/usr/bin/env bash
# Runs a command against a private MariaDB of its own: a free local port, a temporary folder,
# the connection handed over in VORTAN_TEST_DB_*, and the server stopped again afterwards.
#   scripts/with-test-server.sh COMMAND [ARGS...]   (VORTAN_DB_SQL_MODE, VORTAN_DB_SSL as for db.sh)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

TMP="$(mktemp -d)"
export VORTAN_DB_DIR="$TMP/mariadb"
cleanup() { "$ROOT/scripts/db.sh" stop || true; rm -rf "$TMP"; }
trap cleanup EXIT
# A port found free can still be taken before the server binds it: then another one.
port_taken() {
    grep -q "Address already in use" "$VORTAN_DB_DIR/error.log" 2>/dev/null ||
        (exec 3<>"/dev/tcp/127.0.0.1/$VORTAN_DB_PORT") 2>/dev/null
}
for attempt in 1 2 3; do
    VORTAN_DB_PORT="$("$ROOT/scripts/db.sh" free-port)"
    export VORTAN_DB_PORT
    if "$ROOT/scripts/db.sh" start; then
        break
    fi
    if ((attempt == 3)) || ! port_taken; then
        exit 1
    fi
    rm -f "$VORTAN_DB_DIR/error.log"
done

eval "$("$ROOT/scripts/db.sh" env)"
export VORTAN_TEST_DB_HOST="$VORTAN_DB_HOST" VORTAN_TEST_DB_PORT="$VORTAN_DB_PORT"
export VORTAN_TEST_DB_USER="$VORTAN_DB_ROOT_USER" VORTAN_TEST_DB_PASSWORD="$VORTAN_DB_ROOT_PASSWORD"
export VORTAN_TEST_DB_SSL_CA="$VORTAN_DB_SSL_CA" VORTAN_TEST_DB_SSL_CERT="$VORTAN_DB_SSL_CERT" VORTAN_TEST_DB_SSL_KEY="$VORTAN_DB_SSL_KEY"
"$@"
