#!/usr/bin/env bash
# Sets up a fresh Debian machine and builds the three packages into dist/: the Debian package
# veltrum_<version>_amd64.deb, the Windows archive Veltrum-<version>-win64.zip and the page,
# veltrum-web-<version>.zip, a static site that any web server serves as it is.
# They are made from the release builds build-package, build-package-windows and
# build-package-web, or from the builds that VELTRUM_LINUX_BUILD, VELTRUM_WINDOWS_BUILD and
# VELTRUM_WEB_BUILD name (an existing build keeps its settings).
set -euo pipefail
cd "$(dirname "$0")/.."

linux_build=${VELTRUM_LINUX_BUILD:-build-package}
windows_build=${VELTRUM_WINDOWS_BUILD:-build-package-windows}
web_build=${VELTRUM_WEB_BUILD:-build-package-web}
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

# The page: its folder as it is served, zipped.
export NODE_PATH=/usr/share/nodejs  # for Emscripten's tools, as in scripts/test-web.sh
if [ ! -f "$web_build/CMakeCache.txt" ]; then
  emcmake cmake -S . -B "$web_build" -DCMAKE_BUILD_TYPE=Release -DVELTRUM_TESTS=OFF >/dev/null
fi
cmake --build "$web_build" -j2 >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$web_build/CMakeCache.txt")
web_zip=$dist/veltrum-web-$version.zip
rm -f "$web_zip"
(cd "$web_build/site" && cmake -E tar cf "$web_zip" --format=zip -- *)
echo "Built $web_zip"
