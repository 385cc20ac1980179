#!/usr/bin/env bash
# Installs what the web build and its browser test need, all by package name: Debian's emscripten,
# chromium and node, brotli, fonttools and PIL for the page's files (scripts/web-page.py), pugixml's source from Debian's source package (the -dev package has no source
# to compile to WebAssembly), and puppeteer-core from npm into tests/web/node_modules.
# Safe to run again; does nothing once everything is there. Usage: scripts/web-setup.sh [--browser]
set -euo pipefail
cd "$(dirname "$0")/.."
browser=0
[ "${1:-}" = "--browser" ] && browser=1


packages=(emscripten dpkg-dev brotli fonttools python3-fonttools python3-pil)
[ $browser -eq 1 ] && packages+=(chromium)
command -v npm >/dev/null || packages+=(nodejs npm)
source scripts/packages.sh
ensure_packages "${packages[@]}"

# pugixml: the version Debian ships for the desktop build, so both builds parse templates alike.
bash scripts/debian-source.sh pugixml build/web-deps
ls build/web-deps/pugixml-*/src/pugixml.cpp >/dev/null

if [ $browser -eq 1 ] && [ ! -d tests/web/node_modules/puppeteer-core ]; then
  (cd tests/web && npm install --no-audit --no-fund --loglevel=error)
fi
