#!/usr/bin/env bash
# Whole set-up, then the client on the bundled demo database.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$ROOT/scripts/setup.sh"
"$ROOT/scripts/build.sh"
"$ROOT/scripts/db.sh" load
PORT="$("$ROOT/scripts/db.sh" env | sed -n 's/^VORTAN_DB_PORT=//p')"

CONFIG="$ROOT/.local/vortan.ini"
"$ROOT/scripts/demo-ini.sh" "$PORT" "$CONFIG"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    exec xvfb-run -a "$ROOT/build/bin/Vortan" --config "$CONFIG" "$@"
fi
exec "$ROOT/build/bin/Vortan" --config "$CONFIG" "$@"
