#!/usr/bin/env bash
# Whole set-up and every test: packages, build, a private MariaDB on a free local port
# under a temporary folder, ctest, and the server stopped again.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$ROOT/scripts/setup.sh"
"$ROOT/scripts/build.sh"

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
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$ROOT/build" --output-on-failure -j"$(nproc)" --timeout 600 "$@"
