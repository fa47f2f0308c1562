#!/usr/bin/env bash
# Builds the program as a page (build-web/site/) and serves it on 127.0.0.1, printing the
# address to open in a browser; Ctrl+C ends it.
# Usage: scripts/serve-web.sh [PORT]   (none: a free port the system picks)
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-web
scripts/install-deps.sh web
export NODE_PATH=/usr/share/nodejs  # for Emscripten's tools, as in scripts/test-web.sh
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target veltrum veltrum_page
exec node scripts/web-server.mjs "$build/site" "${1:-0}"
