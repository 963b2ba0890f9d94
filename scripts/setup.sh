#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only those that
# are missing; scripts/install-packages.sh names them), then configures and
# builds into the given folder. With --play first, only what building and
# playing need (./play).
#   scripts/setup.sh [--play] [BUILD_DIR [cmake options...]]
#   scripts/setup.sh [--play] --missing     names the missing packages, installs nothing
#   scripts/setup.sh [--play] --packages    installs the missing packages, builds nothing
set -euo pipefail
cd "$(dirname "$0")/.."

# The groups of scripts/install-packages.sh: playing, and the tests beside it.
groups=(play)
if [ "${1:-}" = --play ]; then
  shift
else
  groups+=(tests)
fi

if [ "${1:-}" = --missing ]; then
  exec scripts/install-packages.sh --missing "${groups[@]}"
fi
scripts/install-packages.sh "${groups[@]}"

if [ "${1:-}" = --packages ]; then
  exit 0
fi

build=${1:-build}
shift || true
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
