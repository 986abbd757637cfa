#!/usr/bin/env bash
# Runs the session-mode test against a private server of its own, started with
# NO_BACKSLASH_ESCAPES in its sql_mode.  Usage: no_backslash_escapes.sh TEST-BINARY
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
VORTAN_DB_SQL_MODE='ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION,NO_BACKSLASH_ESCAPES' \
    exec "$ROOT/scripts/with-test-server.sh" "$1"
