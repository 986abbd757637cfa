#!/usr/bin/env bash
# Writes the demo settings for the private server on PORT into FILE (mode 600: it holds passwords).
#   scripts/demo-ini.sh PORT FILE [CA]
# With CA (the instance's CA file, when it has TLS) every profile takes ssl=required with that CA,
# as the demo accounts then take TLS connections only; without it, ssl=off.
# A new file is the template db/demo/vortan.ini.in. An existing one keeps the user's edits: only the
# keys the template ties to the instance (every @PLACEHOLDER@ of it and every password) are set
# back to the template's values, any of them that is missing is added to its section, and a missing
# section is added whole.
set -euo pipefail
umask 077
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TEMPLATE="$ROOT/db/demo/vortan.ini.in"
PORT="${1:?usage: demo-ini.sh PORT FILE [CA]}"
FILE="${2:?usage: demo-ini.sh PORT FILE [CA]}"
CA="${3:-}"
export DEMO_PORT="$PORT" DEMO_SSL=off DEMO_SSL_CA=""
if [[ -n "$CA" ]]; then
    [[ "$CA" == /* ]] || CA="$PWD/$CA"
    # Quoted, the client reads the path as typed once each \ is written \\ and each " is written \".
    quoted="${CA//\\/\\\\}"
    DEMO_SSL=required DEMO_SSL_CA="\"${quoted//\"/\\\"}\""
fi

# The template's placeholders filled in (ENVIRON: awk -v would take backslashes as escapes).
FILL='function fill(line,    i) {
    gsub(/@PORT@/, ENVIRON["DEMO_PORT"], line)
    gsub(/@SSL@/, ENVIRON["DEMO_SSL"], line)
    i = index(line, "@SSL_CA@")
    if (i) line = substr(line, 1, i - 1) ENVIRON["DEMO_SSL_CA"] substr(line, i + 8)
    return line
}'

mkdir -p "$(dirname "$FILE")"
if [[ ! -f "$FILE" ]]; then
    awk "$FILL"' { print fill($0) }' "$TEMPLATE" >"$FILE.new"
    mv "$FILE.new" "$FILE"
    exit 0
fi
chmod 600 "$FILE"

# Three passes: the template (the tied keys and their values), the file (which sections and keys
# it has), the file again (written out with the tied keys set).
awk "$FILL"'
    function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
    function add_missing(s,    n, ks, i) {
        n = split(keys[s], ks, " ")
        for (i = 1; i <= n; i++) if (!((s, ks[i]) in seen)) print ks[i] "=" want[s, ks[i]]
    }
    FNR == 1 { pass++; sec = "" }
    {
        header = ($0 ~ /^[ \t]*\[.*\][ \t]*$/)
        key = (header || $0 ~ /^[ \t]*[;#]/ || index($0, "=") == 0) ? "" : trim(substr($0, 1, index($0, "=") - 1))
        if (header) sec = trim($0)
    }
    pass == 1 {
        line = fill($0)
        if (header) order[++sections] = sec
        else if (sec != "") body[sec] = body[sec] line "\n"
        if (key == "password" || (key != "" && $0 ~ /@[A-Z_]+@/)) {
            want[sec, key] = substr(line, index(line, "=") + 1)
            keys[sec] = keys[sec] " " key
        }
        next
    }
    pass == 2 { if (header) present[sec] = 1; else if (key != "") seen[sec, key] = 1; next }
    key != "" && (sec, key) in want { print key "=" want[sec, key]; next }
    { print }
    header { add_missing(sec) }
    END {
        for (i = 1; i <= sections; i++) {
            s = order[i]
            if (!(s in present)) printf "\n%s\n%s", s, body[s]
        }
    }
' "$TEMPLATE" "$FILE" "$FILE" >"$FILE.new"

if cmp -s "$FILE.new" "$FILE"; then rm -f "$FILE.new"; else mv "$FILE.new" "$FILE"; fi
