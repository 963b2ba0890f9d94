#!/usr/bin/env bash
# Lighthouse (performance, accessibility, best practices, SEO, layout shift)
# and axe-core for the chooser and each game's page; prints the scores.
#   bench/web_audit.sh [BUILD_WEB_DIR]     (default: build-web, from scripts/build-web.sh)
# Needs scripts/setup-web-tests.sh to have run.
set -euo pipefail
cd "$(dirname "$0")/.."
site=$(cd "${1:-build-web}/site" && pwd)
node bench/web_audit.mjs "$site"
