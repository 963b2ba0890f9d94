#!/usr/bin/env bash
# Builds the web page into build-web/site/ (index.html, page files, one
# module a game) and the same games for Node into build-web/node/, with
# Debian's emscripten. The build-time tools are built for the host first,
# in build-web/host/.
#   scripts/build-web.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh play web   # the host build's tools too

build=${1:-build-web}
host=$build/host
export NODE_PATH=/usr/share/nodejs   # the JavaScript modules emscripten's tools use

cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=Release -DWITH_WINDOW=OFF >/dev/null
cmake --build "$host" -j "${JOBS:-8}" --target fontgen tilegen icongen pokuro-tiles
host=$(cd "$host" && pwd)

# The code throws nothing: without exceptions the libraries' throws abort, and
# their throwing support is left out of the modules. Optimized across files
# (-flto), a module keeps only what its game reaches.
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_CXX_FLAGS_MINSIZEREL="-Oz -DNDEBUG -fno-exceptions -flto" \
  -DHOST_FONTGEN="$host/obj/tools/fontgen" -DHOST_TILEGEN="$host/tools/tilegen" \
  -DHOST_ICONGEN="$host/tools/icongen" -DHOST_POKURO_TILES="$host/pokuro-tiles" >/dev/null
# What the build says is kept in build.log too: the web tests hold it to no warning.
cmake --build "$build" -j "${JOBS:-8}" 2>&1 | tee "$build/build.log"
echo "build-web: the page is in $build/site/"
