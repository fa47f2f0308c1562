#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything with warnings as errors, and runs the tests.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Release -DVELTRUM_WERROR=ON
cmake --build build-test -j2
ctest --test-dir build-test --output-on-failure -j2
