#!/usr/bin/env bash
# Runs a command against a private MariaDB of its own: a free local port, a temporary folder,
# the connection handed over in VORTAN_TEST_DB_*, and the server stopped again afterwards.
#   scripts/with-test-server.sh COMMAND [ARGS...]   (VORTAN_DB_SQL_MODE, VORTAN_DB_SSL as for db.sh)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

PORT="$("$ROOT/scripts/db.sh" free-port)"
TMP="$(mktemp -d)"
export VORTAN_DB_DIR="$TMP/mariadb" VORTAN_DB_PORT="$PORT"
cleanup() { "$ROOT/scripts/db.sh" stop || true; rm -rf "$TMP"; }
trap cleanup EXIT
"$ROOT/scripts/db.sh" start

eval "$("$ROOT/scripts/db.sh" env)"
export VORTAN_TEST_DB_HOST="$VORTAN_DB_HOST" VORTAN_TEST_DB_PORT="$VORTAN_DB_PORT"
export VORTAN_TEST_DB_USER="$VORTAN_DB_ROOT_USER" VORTAN_TEST_DB_PASSWORD="$VORTAN_DB_ROOT_PASSWORD"
export VORTAN_TEST_DB_SSL_CA="$VORTAN_DB_SSL_CA" VORTAN_TEST_DB_SSL_CERT="$VORTAN_DB_SSL_CERT" VORTAN_TEST_DB_SSL_KEY="$VORTAN_DB_SSL_KEY"
"$@"
