#!/usr/bin/env bash
# Builds the pages the web figures measure beside the games' page into
# OUT_DIR: a minimal page that only paints a 640 x 240 canvas, and a
# falling-block game from the registry (react-tetris with React, bundled and
# minified by esbuild), installed here from package-lock.json.
#   bench/web_peers/setup.sh OUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$1
(cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
mkdir -p "$out"
"$here/node_modules/.bin/esbuild" "$here/blocks_main.js" --bundle --minify --format=iife \
  --define:process.env.NODE_ENV='"production"' --log-level=warning --outfile="$out/blocks.js"
cp "$here/minimal.html" "$here/blocks.html" "$here/blocks.css" "$out/"
