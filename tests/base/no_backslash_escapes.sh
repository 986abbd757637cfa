#!/usr/bin/env bash
# Runs the session-mode test against a private server of its own, started with
# NO_BACKSLASH_ESCAPES in its sql_mode, and stops it again.  Usage: no_backslash_escapes.sh TEST-BINARY
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
PORT="$("$ROOT/scripts/db.sh" free-port)"
TMP="$(mktemp -d)"
export VORTAN_DB_DIR="$TMP/mariadb" VORTAN_DB_PORT="$PORT"
export VORTAN_DB_SQL_MODE='ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION,NO_BACKSLASH_ESCAPES'
cleanup() { "$ROOT/scripts/db.sh" stop || true; rm -rf "$TMP"; }
trap cleanup EXIT
"$ROOT/scripts/db.sh" start

eval "$("$ROOT/scripts/db.sh" env)"
export VORTAN_TEST_DB_HOST="$VORTAN_DB_HOST" VORTAN_TEST_DB_PORT="$VORTAN_DB_PORT"
export VORTAN_TEST_DB_USER="$VORTAN_DB_ROOT_USER" VORTAN_TEST_DB_PASSWORD="$VORTAN_DB_ROOT_PASSWORD"
"$1"
