#!/usr/bin/env bash
# Installs what the web tests and figures need: Debian's Chromium, Node and
# npm where they are missing, and into tests/web/node_modules Playwright's
# driver (playwright-core, which brings no browser of its own), axe-core's
# Playwright runner and Lighthouse (for bench/web_audit.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh web-tests
# Node may come from elsewhere than Debian; then it brings its own npm.
command -v node >/dev/null || scripts/install-packages.sh node
command -v npm >/dev/null || scripts/install-packages.sh npm
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
