#!/usr/bin/env bash
# Builds the program for the browser with Emscripten and runs the tests of that build: the
# portable suites (the search, the class library without a display) under Node, and the page
# and its parts in headless Chromium and Firefox, driven by the npm packages that
# package-lock.json names.
# Usage: scripts/test-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-web
scripts/install-deps.sh web
# Emscripten's linker runs JavaScript tools that need Debian's Node modules (acorn), which a
# Node installed from elsewhere does not look for.
export NODE_PATH=/usr/share/nodejs
npm ci --no-audit --no-fund
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELTRUM_WERROR=ON
cmake --build "$build" -j2
ctest --test-dir "$build" --output-on-failure -j2 --timeout 300
