#!/usr/bin/env bash
# The web page's figures, each beside its peers' from the same run in
# headless Chromium: a falling-block game from the registry and a minimal
# canvas page (bench/web_peers/, built here into BUILD_WEB_DIR/peers). Bytes
# gzipped to the first frame, load to the first frame, the service worker's
# start, key to the changed frame, CPU on a still game and while a piece
# falls, zunbo's pace. Prints a table. Given an earlier build's site folder
# (a copy of BUILD_WEB_DIR/site kept from before a change), its loads are
# interleaved with this build's and shown beside them.
#   bench/web_figures.sh [BUILD_WEB_DIR [EARLIER_SITE_DIR]]   (default: build-web, from scripts/build-web.sh)
# Needs scripts/setup-web-tests.sh to have run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build-web}" && pwd)
earlier=()
if [ -n "${2:-}" ]; then
  earlier=("$(cd "$2" && pwd)")
fi
bench/web_peers/setup.sh "$build/peers"
node bench/web_figures.mjs "$build/site" "$build/peers" "${earlier[@]}"
