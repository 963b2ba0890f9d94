#!/usr/bin/env bash
# The web page's figures, each beside its peers' from the same run in
# headless Chromium: a falling-block game from the registry and a minimal
# canvas page (bench/web_peers/, built here into BUILD_WEB_DIR/peers). Bytes
# gzipped to the first frame, load to the first frame, key to the changed
# frame, CPU on a still game and while a piece falls, zunbo's pace. Prints a
# table.
#   bench/web_figures.sh [BUILD_WEB_DIR]     (default: build-web, from scripts/build-web.sh)
# Needs scripts/setup-web-tests.sh to have run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build-web}" && pwd)
bench/web_peers/setup.sh "$build/peers"
node bench/web_figures.mjs "$build/site" "$build/peers"
