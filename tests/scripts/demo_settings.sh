#!/usr/bin/env bash
# The demo settings follow the instance's port and the demo passwords and keep the user's edits.
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

write() { "$ROOT/scripts/demo-ini.sh" "$@"; }
# value FILE SECTION KEY
value() { awk -v s="[$2]" -v k="$3" '/^\[/ { in_s = ($0 == s); next } in_s && index($0, k "=") == 1 { print substr($0, length(k) + 2) }' "$1"; }

NEW="$TMP/new/vortan.ini"
write 40001 "$NEW"
check_output "a new file is for its owner only" 600 "$(stat -c %a "$NEW")"
check "a new file is the template with the port, without TLS" \
    cmp -s "$NEW" <(sed 's/@PORT@/40001/g; s/@SSL@/off/; s/@SSL_CA@//' "$ROOT/db/demo/vortan.ini.in")

# Written for another port, then edited: a comment, a changed timeout and update address, a
# password changed, a port key removed, the legacy section removed, a spaced key.
OLD="$TMP/old.ini"
cat >"$OLD" <<'INI'
; my notes
[main]
host=127.0.0.1
port = 40001
database=zovodozavu_
user=zovodozavu_
password=changed
connect_timeout=10

[erp]
port=40001
password=representante-demo
connect_timeout=3

[update]
url=https://updates.example.com/vortan
INI
chmod 644 "$OLD"
write 40002 "$OLD"
check_output "an old file becomes for its owner only" 600 "$(stat -c %a "$OLD")"
#   section | key | value
expected=(
    "main|port|40002" "main|password|zovodozavu-demo" "main|connect_timeout|10" "main|host|127.0.0.1"
    "erp|port|40002" "erp|internal_port|40002" "erp|password|representante-demo" "erp|connect_timeout|3"
    "legacy|port|40002" "legacy|database|caixa" "legacy|password|caixa-demo"
    "update|url|https://updates.example.com/vortan"
)
for entry in "${expected[@]}"; do
    IFS='|' read -r section key want <<<"$entry"
    check_output "[$section] $key" "$want" "$(value "$OLD" "$section" "$key")"
done
check "the comment is kept" grep -qx '; my notes' "$OLD"
cp "$OLD" "$TMP/once.ini"
write 40002 "$OLD"
check "a second run changes nothing" cmp -s "$OLD" "$TMP/once.ini"

# An instance with TLS: every profile requires it, with the CA's path quoted as the client reads it.
CA="$TMP/odd \"dir\"/ca.pem"
write 40002 "$OLD" "$CA"
for section in main erp legacy; do
    check_output "[$section] ssl with a CA" required "$(value "$OLD" "$section" ssl)"
    check "[$section] ssl_ca" [ "$(value "$OLD" "$section" ssl_ca)" = "\"${CA//\"/\\\"}\"" ]
done
check_output "the user's edits stay" 10 "$(value "$OLD" main connect_timeout)"
write 40002 "$OLD"
check_output "back to an instance without TLS" "off|" "$(value "$OLD" erp ssl)|$(value "$OLD" erp ssl_ca)"
finish
