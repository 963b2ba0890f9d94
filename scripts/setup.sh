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
  clang libclang-rt-14-dev
  strace
  build-essential debhelper lintian devscripts
)

if [ "${1:-}" = --missing ]; then
  exec scripts/install-packages.sh --missing "${PACKAGES[@]}"
fi
scripts/install-packages.sh "${PACKAGES[@]}"

if [ "${1:-}" = --packages ]; then
  exit 0
fi

build=${1:-build}
shift || true
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
