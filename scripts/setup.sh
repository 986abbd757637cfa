#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those missing (apt-get, Debian archive only).
set -euo pipefail

PACKAGES=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-base-dev-tools libmariadb-dev libgl-dev qt6-charts-dev libqt6opengl6-dev
    libxlsxwriter-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    mariadb-server mariadb-client
    xvfb xauth poppler-utils unzip fonts-dejavu-core openssl qt6-translations-l10n python3
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

SUDO=()
[[ "$(id -u)" -ne 0 ]] && SUDO=(sudo)
echo "Installing: ${missing[*]}"
"${SUDO[@]}" apt-get update -qq
# Debian's server package may start its own service; nothing here uses it: our scripts run a
# private instance on another port.
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
