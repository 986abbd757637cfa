#!/usr/bin/env bash
# Whole set-up, then the client on the bundled demo database.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$ROOT/scripts/setup.sh"
"$ROOT/scripts/build.sh"
"$ROOT/scripts/db.sh" load
eval "$("$ROOT/scripts/db.sh" env)"

# With TLS on the instance, the demo accounts take TLS only and the settings name its CA.
CONFIG="$ROOT/.local/vortan.ini"
"$ROOT/scripts/demo-ini.sh" "$VORTAN_DB_PORT" "$CONFIG" "$VORTAN_DB_SSL_CA"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    exec xvfb-run -a "$ROOT/build/bin/Vortan" --config "$CONFIG" "$@"
fi
exec "$ROOT/build/bin/Vortan" --config "$CONFIG" "$@"
