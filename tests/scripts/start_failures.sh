#!/usr/bin/env bash
# Starts that cannot work fail at once with the reason, and the options an instance may start with:
# a folder too deep for a Unix socket, no TLS, another SQL mode.
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

DEEP="$TMP/$(printf 'a-folder-deep-enough-for-no-socket-%.0s' 1 2 3)"
PORT="$(free_port)"
VORTAN_DB_SSL=off VORTAN_DB_SQL_MODE=NO_BACKSLASH_ESCAPES \
    check "start in a folder too deep for its socket, without TLS, with another SQL mode" db "$DEEP" "$PORT" start
check_output "status" "running on 127.0.0.1:$PORT (pid *)" "$(db "$DEEP" "$PORT" status)"
eval "$(VORTAN_DB_SSL=off db "$DEEP" "$PORT" env)"
check_output "no TLS files without TLS" "||" "$VORTAN_DB_SSL_CA|$VORTAN_DB_SSL_CERT|$VORTAN_DB_SSL_KEY"
check_output "the SQL mode and TLS of the server" "NO_BACKSLASH_ESCAPES	DISABLED" \
    "$(sql "$PORT" "$VORTAN_DB_ROOT_PASSWORD" -e 'SELECT @@sql_mode, @@have_ssl')"

# Each start below must fail well before the minute a start waits for an answer; the bound leaves
# room for a first start's data folder on a busy machine.
#   name | folder | port | extra environment | message
cases=(
    "port taken|$TMP/second|$PORT||*port $PORT on 127.0.0.1 is already in use*"
    "server exits at once|$TMP/second|$(free_port)|VORTAN_DB_SSL=off VORTAN_DB_SQL_MODE=NO_SUCH_MODE|*stopped while starting*last lines of*error.log*NO_SUCH_MODE*"
    "bad TLS choice|$TMP/second|$(free_port)|VORTAN_DB_SSL=maybe|*VORTAN_DB_SSL must be on or off*"
    "bad port|$TMP/second|99999||*VORTAN_DB_PORT is not a port number: 99999*"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name dir port extra message <<<"$entry"
    read -ra extra <<<"$extra"
    begin=$SECONDS
    out="$(env "${extra[@]}" VORTAN_DB_DIR="$dir" VORTAN_DB_PORT="$port" "$ROOT/scripts/db.sh" start 2>&1)" && rc=0 || rc=$?
    check_output "$name: fails" 1 "$rc"
    check_output "$name: says why" "$message" "$out"
    check "$name: at once" test $((SECONDS - begin)) -le 15
done
finish
