#!/usr/bin/env bash
# Installs what is missing, builds the game as a web page into build/web/ and serves it on localhost.
#   scripts/web.sh                 build and serve on http://localhost:8080/ (PORT=N for another port)
#   scripts/web.sh --build-only    build only
# A phone on the same network can play it when served on every interface: WEB_HOST=0.0.0.0 scripts/web.sh,
# then open http://<this machine's address>:8080/ on the phone.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh        # the header-only libraries and the font the page packages
bash scripts/web-setup.sh
cmake --preset web >/dev/null
cmake --build --preset web -j5
[ "${1:-}" = "--build-only" ] && exit 0
exec python3 scripts/web-serve.py --host "${WEB_HOST:-127.0.0.1}" --port "${PORT:-8080}" --dir build/web
