#!/usr/bin/env bash
# Loads the three databases under their real names with schema, demo data and the
# profile users, then runs every statement the client sends, twice, as that profile's user
# (a right missing fails it), and checks that what the client never sends is refused.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
HOST="${VORTAN_TEST_DB_HOST:-127.0.0.1}"
# No default port: the names are the demo's own, and the demo server must never be reloaded by a test.
PORT="${VORTAN_TEST_DB_PORT:?set by scripts/test.sh}"
CA="${VORTAN_TEST_DB_SSL_CA:-}"
# The demo accounts take TLS only when the server has it: connect as the client does then.
TLS=(--skip-ssl)
[[ -z "$CA" ]] || TLS=(--ssl --ssl-verify-server-cert --ssl-ca="$CA")

# The password goes through the environment: a command line is visible to every local user.
as() { local user="$1" password="$2"; shift 2; MYSQL_PWD="$password" mariadb --no-defaults --default-character-set=utf8mb4 -h"$HOST" -P"$PORT" -u"$user" "${TLS[@]}" "$@"; }
root() { as "${VORTAN_TEST_DB_USER:-root}" "${VORTAN_TEST_DB_PASSWORD:?set by scripts/test.sh}" "$@"; }

failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

PROFILES=("zovodozavu_:order:zovodozavu_:zovodozavu-demo" "vortan:erp:representante:representante-demo" "caixa:legacy:caixa:caixa-demo")
for entry in "${PROFILES[@]}"; do
    IFS=: read -r name kind user password <<<"$entry"
    root -e "DROP DATABASE IF EXISTS \`$name\`; CREATE DATABASE \`$name\` CHARACTER SET utf8mb4"
    root "$name" <"$ROOT/db/schema/$kind.sql"
    root "$name" <"$ROOT/db/demo/$kind.sql"
done
for f in "$ROOT"/db/demo/users/*.sql; do root <"$f"; done

for entry in "${PROFILES[@]}"; do
    IFS=: read -r name kind user password <<<"$entry"
    for pass in 1 2; do
        as "$user" "$password" "$name" <"$ROOT/tests/db/statements/$kind.sql" >/dev/null
    done
    echo "$name: schema, demo and statements as $user: ok"
done

# The login as the client's account: the hash is compared by the server, never read.
login() {
    as zovodozavu_ zovodozavu-demo zovodozavu_ -N -B -e "select id, ativo from representante where upper(email) = upper('$1') and confere_senha(id, '$(printf %s "$2" | sha1sum | cut -c1-40)') = 1"
}
#      e-mail                        password  expected "id<TAB>ativo" (empty: refused)
while IFS='|' read -r email password expected; do
    got="$(login "$email" "$password")"
    [[ "$got" == "${expected//\\t/$'\t'}" ]] || fail "login $email / $password: expected '$expected', got '$got'"
done <<'CASES'
ana.souza@vortan.com.br|demo123|1\tS
ANA.SOUZA@vortan.com.br|demo123|1\tS
ana.souza@vortan.com.br|Demo123|
ana.souza@vortan.com.br||
carlos.mendes@vortan.com.br|demo123|3\tN
carlos.mendes@vortan.com.br|wrong|
CASES

# What the client never sends is refused for lack of rights (not for any other reason):
#   account|statement
while IFS='|' read -r user statement; do
    [[ -n "$user" ]] || continue
    case "$user" in
        zovodozavu_) password=zovodozavu-demo name=zovodozavu_ ;;
        representante) password=representante-demo name=vortan ;;
        caixa) password=caixa-demo name=caixa ;;
    esac
    if out="$(as "$user" "$password" "$name" -e "$statement" 2>&1)"; then
        fail "$user may run: $statement"
    elif [[ "$out" != *"denied"* ]]; then
        fail "$user: $statement failed, but not for lack of rights: $out"
    fi
done <<'REFUSED'
zovodozavu_|SELECT id, email, senha FROM representante
zovodozavu_|SELECT * FROM representante
zovodozavu_|UPDATE representante SET senha = SHA1('x') WHERE id = 2
zovodozavu_|UPDATE representante SET lib_desconto = 'S' WHERE id = 2
zovodozavu_|UPDATE pedido SET liquido = 1 WHERE id = 1
zovodozavu_|UPDATE pedido SET id_representante = 2 WHERE id = 1
zovodozavu_|UPDATE itens_pedido SET valor = 0.01 WHERE id_pedido = 1
zovodozavu_|UPDATE cliente SET codigo_representante = 2 WHERE id = 1
zovodozavu_|UPDATE tabela SET c1 = 50 WHERE id = 1
zovodozavu_|DELETE FROM tabela
zovodozavu_|DROP TABLE pedido
zovodozavu_|CREATE TABLE x (id INT)
representante|DELETE FROM Comissao
representante|UPDATE Comissao SET ValorComissao = 1000 WHERE Id = 502
representante|UPDATE Comissao SET Status = 2 WHERE Id = 502
representante|INSERT INTO Comissao (fk_Representante_id, NF, Parcela, Vencimento, ValorParcela, Aliquota, ValorComissao) VALUES (1, 1, 1, '2026-01-01', 1, 1, 1)
representante|UPDATE ComissaoPagamentoNota SET Valor = 1000 WHERE id = 23
representante|UPDATE ProjetaCompraBrindeRep SET fk_StatusProjecaoBrinde_id = 2
representante|DELETE FROM Verba
representante|UPDATE Faturamento SET VlNF = 0
caixa|DELETE FROM comi1
caixa|UPDATE fatcab SET NF = 0
REFUSED

# A server with TLS takes the demo accounts over TLS only.
if [[ -n "$CA" ]]; then
    for entry in "${PROFILES[@]}"; do
        IFS=: read -r name kind user password <<<"$entry"
        if MYSQL_PWD="$password" mariadb --no-defaults -h"$HOST" -P"$PORT" -u"$user" --skip-ssl -e 'SELECT 1' >/dev/null 2>&1; then
            fail "$user connects without TLS"
        fi
        cipher="$(as "$user" "$password" -N -B -e "SHOW STATUS LIKE 'Ssl_cipher'")"
        [[ "$cipher" == Ssl_cipher$'\t'TLS* ]] || fail "$user over TLS: $cipher"
    done
    echo "demo accounts: TLS only"
fi

[[ $failures -eq 0 ]] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "logins and refusals: ok"
