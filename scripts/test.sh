#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. Usage: scripts/test.sh [preset]
#   scripts/test.sh web   builds the web page and plays it in headless chromium (tests/web/play.mjs)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
if [ "$preset" = "web" ]; then
  bash scripts/web.sh --build-only
  bash scripts/web-setup.sh --browser
  exec node tests/web/play.mjs
fi
bash scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
