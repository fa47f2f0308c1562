#!/usr/bin/env bash
# Sets up a fresh Debian machine and builds the two packages into dist/: the Debian package
# veltrum_<version>_amd64.deb and the Windows archive Veltrum-<version>-win64.zip.
# They are made from the release builds build-package and build-package-windows, or from the
# builds that VELTRUM_LINUX_BUILD and VELTRUM_WINDOWS_BUILD name (an existing build keeps its
# settings).
set -euo pipefail
cd "$(dirname "$0")/.."

linux_build=${VELTRUM_LINUX_BUILD:-build-package}
windows_build=${VELTRUM_WINDOWS_BUILD:-build-package-windows}
dist=$PWD/dist

scripts/install-deps.sh package
if [ ! -f "$linux_build/CMakeCache.txt" ]; then
  cmake -S . -B "$linux_build" -DCMAKE_BUILD_TYPE=Release -DVELTRUM_TESTS=OFF \
    -DVELTRUM_BENCHMARKS=OFF >/dev/null
fi
if [ ! -f "$windows_build/CMakeCache.txt" ]; then
  cmake -S . -B "$windows_build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DVELTRUM_TESTS=OFF >/dev/null
fi

mkdir -p "$dist"
for build in "$linux_build" "$windows_build"; do
  cmake --build "$build" -j2 >/dev/null
  rm -rf "$build/packages"
  cpack --config "$build/CPackConfig.cmake" -B "$(cd "$build" && pwd)/packages" >/dev/null
  for package in "$build"/packages/*.deb "$build"/packages/*.zip; do
    [ -f "$package" ] || continue
    cp "$package" "$dist/"
    echo "Built $dist/$(basename "$package")"
  done
done
