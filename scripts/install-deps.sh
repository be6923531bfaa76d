#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, when any is missing.
# Usage: scripts/install-deps.sh [extra packages...]
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev libpugixml-dev libicu-dev adwaita-icon-theme
          libgtest-dev libgmock-dev libbenchmark-dev qt6-translations-l10n libgeographiclib-dev libmpg123-dev qt6-multimedia-dev libzip-dev desktop-file-utils appstream dpkg-dev qt6-l10n-tools dbus-daemon "$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
