#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only those that
# are missing), then configures and builds into the given folder.
#   scripts/setup.sh [BUILD_DIR [cmake options...]]
#   scripts/setup.sh --missing     names the missing packages, installs nothing
#   scripts/setup.sh --packages    installs the missing packages, builds nothing
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  g++ cmake make pkg-config
  libgtest-dev libsdl2-dev libpng-dev
  xfonts-shinonome xfonts-efont-unicode pcf2bdf
  xvfb xdotool libx11-dev libxtst-dev openbox
  desktop-file-utils appstream man-db groff-base dpkg-dev file
  strace
)

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ "${1:-}" = --missing ]; then
  echo "${missing[*]}"
  exit 0
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
  fi
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "${1:-}" = --packages ]; then
  exit 0
fi

build=${1:-build}
shift || true
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
