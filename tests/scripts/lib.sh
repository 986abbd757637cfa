# shellcheck shell=bash
# Shared by the script tests: a temporary folder (with a space in its name), the instances of
# scripts/db.sh started in it stopped and the folder removed at the end, and small checks.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# The test command's own instance is selected by these; every call here names its own.
unset VORTAN_DB_DIR VORTAN_DB_PORT VORTAN_DB_SSL VORTAN_DB_SQL_MODE
TMP="$(mktemp -d)/with space"
mkdir -p "$TMP"
failures=0

# Every instance lives in a folder right under TMP.
cleanup() {
    local dir
    for dir in "$TMP"/*/; do VORTAN_DB_DIR="${dir%/}" "$ROOT/scripts/db.sh" stop || true; done
    rm -rf "$(dirname "$TMP")"
}
trap cleanup EXIT

# db DIR PORT ARGS...: scripts/db.sh on the instance in DIR, port PORT.
db() {
    local dir="$1" port="$2"; shift 2
    VORTAN_DB_DIR="$dir" VORTAN_DB_PORT="$port" "$ROOT/scripts/db.sh" "$@"
}

free_port() { "$ROOT/scripts/db.sh" free-port; }

# sql PORT PASSWORD [mariadb options...] -e ...: root over TCP, the password through the environment.
sql() {
    local port="$1" password="$2"; shift 2
    MYSQL_PWD="$password" mariadb --no-defaults -h127.0.0.1 -P"$port" -uroot -N -B "$@"
}

check() {
    local what="$1"; shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what" >&2; failures=$((failures + 1)); fi
}

# check_output WHAT EXPECTED ACTUAL: ACTUAL holds EXPECTED (a shell pattern).
check_output() {
    # shellcheck disable=SC2053
    if [[ "$3" == $2 ]]; then echo "ok: $1"; else echo "FAILED: $1: expected $2, got: $3" >&2; failures=$((failures + 1)); fi
}

finish() { [[ $failures -eq 0 ]] || { echo "$failures check(s) failed" >&2; exit 1; }; }
