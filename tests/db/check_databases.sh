#!/usr/bin/env bash
# Loads the three databases under their real names with schema, demo data and the
# profile users, then runs every statement the client sends, twice, as that profile's user.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
HOST="${VORTAN_TEST_DB_HOST:-127.0.0.1}"
# No default port: the names are the demo's own, and the demo server must never be reloaded by a test.
PORT="${VORTAN_TEST_DB_PORT:?set by scripts/test.sh}"

# The password goes through the environment: a command line is visible to every local user.
as() { local user="$1" password="$2"; shift 2; MYSQL_PWD="$password" mariadb --no-defaults --default-character-set=utf8mb4 -h"$HOST" -P"$PORT" -u"$user" "$@"; }
root() { as "${VORTAN_TEST_DB_USER:-root}" "${VORTAN_TEST_DB_PASSWORD:?set by scripts/test.sh}" "$@"; }

for entry in "zovodozavu_:order:zovodozavu_:zovodozavu-demo" "vortan:erp:representante:representante-demo" "caixa:legacy:caixa:caixa-demo"; do
    IFS=: read -r name kind user password <<<"$entry"
    root -e "DROP DATABASE IF EXISTS \`$name\`; CREATE DATABASE \`$name\` CHARACTER SET utf8mb4"
    root "$name" <"$ROOT/db/schema/$kind.sql"
    root "$name" <"$ROOT/db/demo/$kind.sql"
done
for f in "$ROOT"/db/demo/users/*.sql; do root <"$f"; done

for entry in "zovodozavu_:order:zovodozavu_:zovodozavu-demo" "vortan:erp:representante:representante-demo" "caixa:legacy:caixa:caixa-demo"; do
    IFS=: read -r name kind user password <<<"$entry"
    for pass in 1 2; do
        as "$user" "$password" "$name" <"$ROOT/tests/db/statements/$kind.sql" >/dev/null
    done
    echo "$name: schema, demo and statements as $user: ok"
done
