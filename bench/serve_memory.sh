#!/usr/bin/env bash
# The page server's memory under 1,500 clients that ask for the font ROM
# gzipped and never read (bench/serve_memory.mjs); fails above 150 MB more
# than at rest.
#   bench/serve_memory.sh [BUILD_WEB_DIR [CLIENTS]]   (default: build-web, from scripts/build-web.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
site=$(cd "${1:-build-web}/site" && pwd)
node bench/serve_memory.mjs "$site" "${2:-1500}"
