#!/usr/bin/env bash
# The demo as scripts/run.sh sets it up (load, settings) on an instance with TLS and on one
# without: the client's account works through the settings written for it, takes TLS only when
# the instance has it, and a reload leaves it exactly the demo's rights.
#   demo_accounts.sh VORTAN_CLI
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
CLI="${1:?usage: demo_accounts.sh VORTAN_CLI}"

# as PORT USER PASSWORD [mariadb options...]: a demo account over TCP.
as() { local port="$1" user="$2" password="$3"; shift 3; MYSQL_PWD="$password" mariadb --no-defaults -h127.0.0.1 -P"$port" -u"$user" -N -B "$@"; }
price_list() { "$CLI" --config "$1" tabela <<<'{"codigoRep": 1, "Tabela": 1}' 2>&1 | head -c 200; }

for ssl in on off; do
    dir="$TMP/demo $ssl"
    port="$(free_port)"
    check "load ($ssl)" env VORTAN_DB_SSL="$ssl" VORTAN_DB_DIR="$dir" VORTAN_DB_PORT="$port" "$ROOT/scripts/db.sh" load
    eval "$(VORTAN_DB_SSL="$ssl" db "$dir" "$port" env)"
    ini="$dir/vortan.ini"
    "$ROOT/scripts/demo-ini.sh" "$port" "$ini" "$VORTAN_DB_SSL_CA"
    check_output "the client reads the price list through the demo settings ($ssl)" '{"Tabela":1,*' "$(price_list "$ini")"
    if [[ "$ssl" == on ]]; then
        out="$(as "$port" zovodozavu_ zovodozavu-demo --skip-ssl -e 'SELECT 1' 2>&1)" && rc=0 || rc=$?
        check_output "a plain connection of the client's account is refused" "1 *Access denied*" "$rc $out"
        check_output "a TLS one is taken" "Ssl_cipher	TLS*" \
            "$(as "$port" zovodozavu_ zovodozavu-demo --ssl --ssl-verify-server-cert --ssl-ca="$VORTAN_DB_SSL_CA" -e "SHOW STATUS LIKE 'Ssl_cipher'")"
    else
        check_output "without TLS on the instance the account is plain" 1 "$(as "$port" zovodozavu_ zovodozavu-demo --skip-ssl -e 'SELECT 1')"
    fi
done

# An older demo gave the account more; a reload takes it back.
mariadb --no-defaults -uroot --socket="$VORTAN_DB_SOCKET" <<<"GRANT UPDATE ON zovodozavu_.pedido TO 'zovodozavu_'@'%'"
check "reload" env VORTAN_DB_SSL=off VORTAN_DB_DIR="$dir" VORTAN_DB_PORT="$port" "$ROOT/scripts/db.sh" load
out="$(as "$port" zovodozavu_ zovodozavu-demo --skip-ssl zovodozavu_ -e 'UPDATE pedido SET liquido = 0' 2>&1)" && rc=0 || rc=$?
check_output "a right the demo does not give is gone after a reload" "1 *denied*" "$rc $out"
finish
