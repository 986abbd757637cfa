#!/usr/bin/env bash
# Whole set-up and every test: packages, build, a private MariaDB on a free local port
# under a temporary folder, ctest, and the server stopped again.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$ROOT/scripts/setup.sh"
"$ROOT/scripts/build.sh"

export QT_QPA_PLATFORM=offscreen
"$ROOT/scripts/with-test-server.sh" ctest --test-dir "$ROOT/build" --output-on-failure -j"$(nproc)" --timeout 600 "$@"
