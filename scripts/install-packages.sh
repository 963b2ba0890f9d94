#!/usr/bin/env bash
# The Debian packages each part of the work needs, named once here by
# group, and their installing: those of the groups named that are missing
# are installed (apt-get, as root or through sudo).
#   scripts/install-packages.sh GROUP...            installs the missing ones
#   scripts/install-packages.sh --missing GROUP...  names them on one line, installs nothing
#   scripts/install-packages.sh --check GROUP...    fails with one line when some are
#                                                   missing and neither root nor a
#                                                   working sudo is here to install them
set -euo pipefail

declare -A GROUP
# Building the games, the tile tool and the font ROM, and the window.
GROUP[play]="g++ cmake make pkg-config libsdl2-dev libpng-dev libx11-dev
  xfonts-shinonome xfonts-efont-unicode pcf2bdf"
# The tests and their tools: unit tests, the window's tests on a virtual X
# server, the packaging checks, the fuzz and sanitizer builds.
GROUP[tests]="libgtest-dev xvfb xdotool libxtst-dev openbox
  desktop-file-utils appstream man-db groff-base dpkg-dev file
  clang libclang-rt-14-dev clang-format strace build-essential debhelper lintian devscripts"
# The web page's build, and its tests in a browser.
GROUP[web]="emscripten terser esbuild"
GROUP[web-tests]="chromium"
# Node and npm, for where no other Node is there (one from elsewhere brings its own npm).
GROUP[node]="nodejs"
GROUP[npm]="npm"

mode=install
case "${1:-}" in
  --missing) mode=missing; shift ;;
  --check) mode=check; shift ;;
esac

packages=()
for group in "$@"; do
  if [ -z "${GROUP[$group]+set}" ]; then
    echo "setup: no group of packages named $group (${!GROUP[*]})" >&2
    exit 2
  fi
  packages+=(${GROUP[$group]})
done
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if [ $mode = missing ]; then
  echo "${missing[*]}"
  exit 0
fi
[ ${#missing[@]} -gt 0 ] || exit 0

# Root installs itself; anyone else needs a sudo that lets them (asking for
# a password is fine; "not in the sudoers file" is not).
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
  if ! command -v sudo >/dev/null ||
     { ! sudo -n true 2>/dev/null && [[ $(sudo -n true 2>&1) != *'password is required'* ]]; }; then
    echo "setup: ${#missing[@]} Debian packages are missing (${missing[*]}), and installing them needs root or a working sudo, neither of which is here: install them as root (apt-get install), or set up sudo, and start again" >&2
    exit 1
  fi
fi
[ $mode = install ] || exit 0
echo "setup: installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
