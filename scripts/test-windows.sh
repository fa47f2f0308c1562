#!/usr/bin/env bash
# Cross-builds Veltrum.exe and the tests for 64-bit Windows with MinGW-w64 and runs the tests
# under Wine, on a virtual X server of their own (display :89 unless VELTRUM_WINE_DISPLAY says
# otherwise). With "build" it only builds.
# Usage: scripts/test-windows.sh [build]
set -euo pipefail
cd "$(dirname "$0")/.."

display_number=${VELTRUM_WINE_DISPLAY:-89}
build=build-windows

scripts/install-deps.sh windows
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DVELTRUM_WERROR=ON -DVELTRUM_BENCHMARKS=OFF \
  -DVELTRUM_TEST_DISPLAY_NUMBER="$display_number"
cmake --build "$build" -j2
[ "${1:-}" = build ] && exit 0

# The X server outlives single tests, and the Wine server stays up between test programs, which
# makes each start of a program quick; both go when the script ends.
pid_file="$PWD/$build/xvfb.pid"
export WINEPREFIX="$PWD/$build/wineprefix"
# Debian keeps wineserver out of PATH.
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
cleanup() {
  "$wineserver" -k >/dev/null 2>&1 || true
  scripts/xvfb-fixture.sh stop "$display_number" "$pid_file"
}
trap cleanup EXIT
scripts/xvfb-fixture.sh start "$display_number" "$pid_file"
# Fails only when a server already runs for the prefix, which serves as well.
"$wineserver" -p </dev/null >/dev/null 2>&1 || true
# The first start of a fresh prefix sets it up, which takes a while.
sh "$build/wine-run.sh" wineboot --init </dev/null >/dev/null 2>&1

ctest --test-dir "$build" --output-on-failure -j2 --timeout 300
echo "Veltrum for Windows: $build/window/Veltrum.exe"
