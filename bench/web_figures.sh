#!/usr/bin/env bash
# The web page's figures: sizes of what a game's page loads, raw and
# gzipped, then the timings and CPU in headless Chromium (bench/web_figures.mjs).
#   bench/web_figures.sh [BUILD_WEB_DIR]     (default: build-web, from scripts/build-web.sh)
# Needs scripts/setup-web-tests.sh to have run.
set -euo pipefail
cd "$(dirname "$0")/.."
site=$(cd "${1:-build-web}/site" && pwd)
for game in pokuro zunbo; do
  raw=$(cat "$site/$game.wasm" "$site/$game.js" | wc -c)
  zipped=$(( $(gzip -9c "$site/$game.wasm" | wc -c) + $(gzip -9c "$site/$game.js" | wc -c) ))
  printf '%-6s wasm + js      %d KB raw, %d KB gzipped (goal under 600 and 250)\n' \
    "$game" $((raw / 1024)) $((zipped / 1024))
done
node bench/web_figures.mjs "$site"
