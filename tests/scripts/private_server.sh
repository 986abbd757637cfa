#!/usr/bin/env bash
# One instance in a folder with a space: who may log in as root, what the server may read and
# write, TLS, the port it really listens on, and an instance moved off the old fixed password.
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

DIR="$TMP/instance one"
PORT="$(free_port)"
check "start with a space in the folder" db "$DIR" "$PORT" start
check_output "status names the port" "running on 127.0.0.1:$PORT (pid *)" "$(db "$DIR" "$PORT" status)"
eval "$(db "$DIR" "$PORT" env)"

for file in root.password ssl/ca-key.pem ssl/server-key.pem ssl/client-key.pem; do
    check_output "$file is for its owner only" 600 "$(stat -c %a "$DIR/$file")"
done
check "the certificates are valid for years" openssl x509 -in "$DIR/ssl/server-cert.pem" -noout -checkend $((5 * 365 * 86400))
names="$(openssl x509 -in "$DIR/ssl/server-cert.pem" -noout -ext subjectAltName)"
check_output "the server certificate names 127.0.0.1" "*IP Address:127.0.0.1*" "$names"
check_output "the server certificate names localhost" "*DNS:localhost*" "$names"

refused() { ! sql "$PORT" "$1" -e 'SELECT 1' 2>/dev/null; }
check "root with the old fixed password is refused" refused vortan-root
check "root with an empty password is refused" refused ""
check_output "root with the generated password" 1 "$(sql "$PORT" "$VORTAN_DB_ROOT_PASSWORD" -e 'SELECT 1')"

tls=(--ssl --ssl-verify-server-cert --ssl-ca="$VORTAN_DB_SSL_CA")
check_output "TLS, the server verified against the CA" "Ssl_cipher	TLS*" \
    "$(sql "$PORT" "$VORTAN_DB_ROOT_PASSWORD" "${tls[@]}" -e "SHOW STATUS LIKE 'Ssl_cipher'")"
check_output "TLS with the client certificate" "Ssl_cipher	TLS*" \
    "$(sql "$PORT" "$VORTAN_DB_ROOT_PASSWORD" "${tls[@]}" --ssl-cert="$VORTAN_DB_SSL_CERT" --ssl-key="$VORTAN_DB_SSL_KEY" \
        -e "SHOW STATUS LIKE 'Ssl_cipher'")"

check_output "files outside the instance cannot be read" NULL \
    "$(sql "$PORT" "$VORTAN_DB_ROOT_PASSWORD" -e "SELECT LOAD_FILE('/etc/passwd')")"
outside="$(dirname "$TMP")/outfile.txt"
not_written() { ! sql "$PORT" "$VORTAN_DB_ROOT_PASSWORD" -e "SELECT 1 INTO OUTFILE '$outside'" 2>/dev/null && [[ ! -e "$outside" ]]; }
check "files outside the instance cannot be written" not_written

other="$(free_port)"
out="$(db "$DIR" "$other" start 2>&1)" && rc=0 || rc=$?
check_output "start on another port than the running one fails" 1 "$rc"
check_output "and names the port in use" "*already running on port $PORT, not $other*" "$out"
out="$(db "$DIR" "$other" status 2>&1)" && rc=0 || rc=$?
check_output "status on another port than the running one fails" "1 running on 127.0.0.1:$PORT*not on port $other*" "$rc $out"

# An instance made before the password was generated: root had a fixed one and no file kept it.
mariadb --no-defaults -uroot --socket="$VORTAN_DB_SOCKET" <<<"ALTER USER 'root'@'127.0.0.1' IDENTIFIED BY 'vortan-root'"
rm "$DIR/root.password"
check "stop" db "$DIR" "$PORT" stop
out="$(db "$DIR" "$PORT" status)" && rc=0 || rc=$?
check_output "status after stop" "1 stopped" "$rc $out"
check "start again" db "$DIR" "$PORT" start
eval "$(db "$DIR" "$PORT" env)"
check "the old fixed password is refused after the restart" refused vortan-root
check_output "a new password was generated" 1 "$(sql "$PORT" "$VORTAN_DB_ROOT_PASSWORD" -e 'SELECT 1')"
finish
