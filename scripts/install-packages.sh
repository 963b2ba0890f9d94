#!/usr/bin/env bash
# Installs those of the given Debian packages that are missing; with
# --missing first, only names them on one line.
#   scripts/install-packages.sh [--missing] PACKAGE...
set -euo pipefail
only_tell=no
if [ "${1:-}" = --missing ]; then
  only_tell=yes
  shift
fi
missing=()
for package in "$@"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if [ $only_tell = yes ]; then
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
