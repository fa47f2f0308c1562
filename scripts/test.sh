#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything with warnings as errors and runs the tests,
# then builds for the browser and runs that build's tests, then builds and runs them again with
# AddressSanitizer and UndefinedBehaviorSanitizer, then for Windows under Wine, and last builds
# the packages, installs the Debian one, runs it and removes it.
set -euo pipefail
cd "$(dirname "$0")/.."
stage() { echo "== $1 (${SECONDS} s in)"; }  # where the time goes, in the log

scripts/install-deps.sh test windows web package package-check  # all in one go on a fresh machine
scripts/check-format.sh  # unformatted code fails before anything is built
# The three builds test on virtual X servers :B, :B+1 and :B+2 (and the first two on :S and :S+1
# beside them), B being VELTRUM_DISPLAY_BASE (87 unless set) and S VELTRUM_SECOND_DISPLAY_BASE
# (B+100 unless set), so that separate checkouts can run their tests side by side.
base=${VELTRUM_DISPLAY_BASE:-87}
second=${VELTRUM_SECOND_DISPLAY_BASE:-$((base + 100))}
stage "the build with warnings as errors and its tests"
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Release -DVELTRUM_WERROR=ON \
  -DVELTRUM_TEST_DISPLAY_NUMBER="$base" -DVELTRUM_SECOND_TEST_DISPLAY_NUMBER="$second"
cmake --build build-test -j2
# The Windows build compiles meanwhile, at the lowest priority: the tests mostly wait for their
# servers and leave the processor idle, and the sanitizer build below takes it back.
mkdir -p build-windows
VELTRUM_WINE_DISPLAY=$((base + 2)) setsid nice -n 19 scripts/test-windows.sh build \
  >build-windows/cross-build.log 2>&1 &
windows_build=$!  # a process group of its own, which ends with the script whatever happens
trap 'kill -- -"$windows_build" 2>/dev/null || true' EXIT
ctest --test-dir build-test --output-on-failure -j2 --timeout 300

stage "the browser build, its portable suites under Node"
scripts/test-web.sh

stage "the same tests with AddressSanitizer and UndefinedBehaviorSanitizer"
# -O1 with line tables only, the sanitizers' usual level: a third less compiling than -O2 -g,
# and the reports still name files and lines.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRUM_WERROR=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DVELTRUM_SANITIZE=ON \
  -DVELTRUM_BENCHMARKS=OFF -DVELTRUM_TEST_DISPLAY_NUMBER="$((base + 1))" \
  -DVELTRUM_SECOND_TEST_DISPLAY_NUMBER="$((second + 1))"
cmake --build build-sanitize -j2
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0" \
  ctest --test-dir build-sanitize --output-on-failure -j2 --timeout 600
stage "the Windows build, cross-built with MinGW-w64, its tests under Wine"
wait "$windows_build" || { cat build-windows/cross-build.log; exit 1; }
VELTRUM_WINE_DISPLAY=$((base + 2)) scripts/test-windows.sh
stage "the Debian package and the Windows archive, installed and run"
scripts/test-packages.sh
stage "all passed"
