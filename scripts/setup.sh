#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only those that
# are missing), then configures and builds into the given folder. With
# --play first, only what building and playing need (./play).
#   scripts/setup.sh [--play] [BUILD_DIR [cmake options...]]
#   scripts/setup.sh [--play] --missing     names the missing packages, installs nothing
#   scripts/setup.sh [--play] --packages    installs the missing packages, builds nothing
set -euo pipefail
cd "$(dirname "$0")/.."

# Building the games, the tile tool and the font ROM, and the window.
PLAY_PACKAGES=(
  g++ cmake make pkg-config
  libsdl2-dev libpng-dev libx11-dev
  xfonts-shinonome xfonts-efont-unicode pcf2bdf
)
# The tests and their tools, beside those: unit tests, the window's tests on
# a virtual X server, the packaging checks, the fuzz and sanitizer builds.
TEST_PACKAGES=(
  libgtest-dev
  xvfb xdotool libxtst-dev openbox
  desktop-file-utils appstream man-db groff-base dpkg-dev file
  clang libclang-rt-14-dev
  strace
  build-essential debhelper lintian devscripts
)

PACKAGES=("${PLAY_PACKAGES[@]}")
if [ "${1:-}" = --play ]; then
  shift
else
  PACKAGES+=("${TEST_PACKAGES[@]}")
fi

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
