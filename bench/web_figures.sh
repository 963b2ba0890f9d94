#!/usr/bin/env bash
# The web page's figures beside those of a plain JavaScript falling-block
# page (bench/plain_blocks/), measured in one run in headless Chromium:
# bytes gzipped to the first frame, load to first frame, key to frame, CPU
# waiting and while a piece falls, zunbo's pace. Prints a table.
#   bench/web_figures.sh [BUILD_WEB_DIR]     (default: build-web, from scripts/build-web.sh)
# Needs scripts/setup-web-tests.sh to have run.
set -euo pipefail
cd "$(dirname "$0")/.."
site=$(cd "${1:-build-web}/site" && pwd)
node bench/web_figures.mjs "$site" bench/plain_blocks
