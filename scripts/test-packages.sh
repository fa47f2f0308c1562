#!/usr/bin/env bash
# Checks the packages as the desktops and their users meet them. Builds both with
# scripts/package.sh from the test builds (build-test and build-windows, which scripts/test.sh
# makes), then:
# - the Debian package: its contents, lintian, the desktop entry and the AppStream metadata
#   with the desktops' own validators; installed with apt-get, the installed program runs a
#   whole search on a virtual X server; removed again, nothing of it stays behind;
# - the Windows archive: its contents, a stripped Veltrum.exe, a read-me with Windows line
#   ends; the Veltrum.exe from the archive starts and closes under Wine;
# - the page's archive (from build-web, which scripts/test-web.sh makes): its files, and the
#   page unzipped and served runs a search in headless Chromium.
# Installs and removes the package veltrum on this machine, so it refuses to run where veltrum
# is installed already.
set -euo pipefail
cd "$(dirname "$0")/.."

linux_build=build-test
windows_build=build-windows
web_build=build-web
app_id=org.veltrum.Veltrum

fail() {
  echo "test-packages: $*" >&2
  exit 1
}
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
cache_value() {  # the value of a variable in a build's CMake cache
  sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}

for build in "$linux_build" "$windows_build" "$web_build"; do
  [ -f "$build/CMakeCache.txt" ] || fail "$build is missing: run scripts/test.sh first"
done
if dpkg-query -W -f='${Status}' veltrum 2>/dev/null | grep -q 'install ok installed'; then
  fail "veltrum is installed on this machine; remove it first (apt-get purge veltrum)"
fi
scripts/install-deps.sh package-check
VELTRUM_LINUX_BUILD=$linux_build VELTRUM_WINDOWS_BUILD=$windows_build \
  VELTRUM_WEB_BUILD=$web_build scripts/package.sh
version=$(cache_value "$linux_build" CMAKE_PROJECT_VERSION)
deb=dist/veltrum_${version}_amd64.deb
zip=dist/Veltrum-${version}-win64.zip
[ -f "$deb" ] || fail "no $deb"
[ -f "$zip" ] || fail "no $zip"
work=$(mktemp -d)
display_number=$(cache_value "$windows_build" VELTRUM_TEST_DISPLAY_NUMBER)
xvfb_pid_file=$work/xvfb.pid
export WINEPREFIX=$PWD/$windows_build/wineprefix
# Debian keeps wineserver out of PATH.
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
cleanup() {
  if dpkg-query -W -f='${Status}' veltrum 2>/dev/null | grep -q 'install ok installed'; then
    as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq veltrum >/dev/null || true
  fi
  "$wineserver" -k >/dev/null 2>&1 && "$wineserver" -w >/dev/null 2>&1 || true
  scripts/xvfb-fixture.sh stop "$display_number" "$xvfb_pid_file"
  rm -rf "$work"
}
trap cleanup EXIT
scripts/xvfb-fixture.sh start "$display_number" "$xvfb_pid_file"

echo "== $deb"
# What the package holds, with owners and modes: the program, the desktop files, the icon in
# every size, the manual page and Debian's documents.
dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' >"$work/contents"
expected=(
  "-rwxr-xr-x root/root ./usr/bin/veltrum"
  "-rw-r--r-- root/root ./usr/share/applications/$app_id.desktop"
  "-rw-r--r-- root/root ./usr/share/metainfo/$app_id.metainfo.xml"
  "-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/$app_id.svg"
  "-rw-r--r-- root/root ./usr/share/man/man1/veltrum.1.gz"
  "-rw-r--r-- root/root ./usr/share/doc/veltrum/copyright"
  "-rw-r--r-- root/root ./usr/share/doc/veltrum/changelog.gz"
)
for size in 16 32 48 64 128 256; do
  expected+=("-rw-r--r-- root/root ./usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for entry in "${expected[@]}"; do
  grep -qxF -e "$entry" "$work/contents" || fail "the package lacks $entry"
done
[ "$(grep -c -v '^d' "$work/contents")" -eq "${#expected[@]}" ] ||
  fail "the package holds files beyond the expected ones: $(grep -v '^d' "$work/contents")"
grep -v '^drwxr-xr-x root/root ' "$work/contents" | grep '^d' &&
  fail "directories with other modes or owners"
dpkg-deb -x "$deb" "$work/root"
file "$work/root/usr/bin/veltrum" | grep -q ', stripped' || fail "/usr/bin/veltrum is not stripped"
for size in 16 32 48 64 128 256; do
  file "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png" |
    grep -q "PNG image data, $size x $size," || fail "the $size pixel icon has another size"
done
# The packaged program answers without a display, and its manual page describes exactly the
# options that its --help describes: the options that open a line of the help's option list, and
# those of the paragraph headings (.TP) of the manual's OPTIONS section.
packaged=$work/root/usr/bin/veltrum
[ "$(env -u DISPLAY "$packaged" --version)" = "Veltrum $version" ] ||
  fail "veltrum --version does not name version $version"
env -u DISPLAY "$packaged" --help | sed -n 's/^ *\(--[a-z][a-z-]*\).*/\1/p' | sort -u \
  >"$work/help-options"
zcat "$work/root/usr/share/man/man1/veltrum.1.gz" | sed 's/\\-/-/g' |
  awk '/^\.SH/ { options = ($2 == "OPTIONS") } options && heading { print } { heading = /^\.TP/ }' |
  sed -n 's/^[^-]*\(--[a-z][a-z-]*\).*/\1/p' | sort -u >"$work/manual-options"
[ -s "$work/help-options" ] || fail "veltrum --help describes no option"
diff "$work/help-options" "$work/manual-options" ||
  fail "the manual page's options (>) differ from those of veltrum --help (<)"
# The fields, with dependencies found from the binary, and the font as the recommendation.
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libx11-6 libxft2 libfontconfig1 libstdc++6 libwayland-client0; do
  [[ ", $depends," == *", $library"[\ ,]* ]] || fail "Depends lacks $library: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = "fonts-ipafont-gothic" ] || fail "the font is not recommended"

lintian_options=(--fail-on error,warning --display-level '>=warning')
[ "$(id -u)" -ne 0 ] || lintian_options+=(--allow-root)
lintian "${lintian_options[@]}" "$deb" || fail "lintian found errors or warnings"

as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" >/dev/null
dpkg-query -L veltrum >"$work/installed"
grep -qx /usr/bin/veltrum "$work/installed" || fail "dpkg -L veltrum lacks /usr/bin/veltrum"
desktop-file-validate "/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "/usr/share/metainfo/$app_id.metainfo.xml"
# A filter that selects nothing passes in GoogleTest, so the report must count the tests it ran.
VELTRUM_PROGRAM=/usr/bin/veltrum DISPLAY=":$display_number" VELTRUM_BACKEND=x11 \
  "$linux_build/window/tests/x11/window_tests" --gtest_filter='ProgramRun.*' --gtest_brief=1 \
  --gtest_output="xml:$work/program-run.xml"
ran=$(sed -n 's/^<testsuites tests="\([0-9]*\)".*/\1/p' "$work/program-run.xml")
[ "${ran:-0}" -gt 0 ] || fail "no ProgramRun test ran against the installed program"
as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq veltrum >/dev/null
left=()
while read -r path; do
  if [ -e "$path" ] && ! [ -d "$path" ]; then left+=("$path"); fi
done <"$work/installed"
[ -e /usr/share/doc/veltrum ] && left+=(/usr/share/doc/veltrum)
[ ${#left[@]} -eq 0 ] || fail "left behind after removal: ${left[*]}"
echo "$(grep -c . "$work/installed") paths installed, run and removed"

echo "== $zip"
top=Veltrum-${version}-win64
unzip -Z1 "$zip" | sort >"$work/zip-contents"
printf '%s\n' "$top/LICENSE.txt" "$top/README.txt" "$top/Veltrum.exe" | sort |
  diff - "$work/zip-contents" || fail "the archive holds other files"
unzip -q "$zip" -d "$work/windows"
exe=$work/windows/$top/Veltrum.exe
x86_64-w64-mingw32-nm "$exe" 2>&1 | grep -q 'no symbols' || fail "Veltrum.exe is not stripped"
file "$work/windows/$top/README.txt" | grep -q 'CRLF line terminators' ||
  fail "the read-me lacks Windows line ends"
VELTRUM_PROGRAM="Z:$exe" sh "$windows_build/wine-run.sh" \
  "$windows_build/window/tests/win32/program_start_tests.exe" --gtest_brief=1

web_zip=dist/veltrum-web-${version}.zip
echo "== $web_zip"
unzip -Z1 "$web_zip" | sort >"$work/web-contents"
printf '%s\n' LICENSE-font.txt README-font.txt icon-180.png icon-192.png icon-512.png icon.svg \
  index.html manifest.webmanifest page.js service-worker.js veltrum-gothic.woff2 veltrum.js \
  veltrum.wasm | sort | diff - "$work/web-contents" || fail "the page's archive holds other files"
unzip -q "$web_zip" -d "$work/web"
VELTRUM_SITE=$work/web node --test --test-name-pattern='runs by a click' \
  ui/web/tests/chromium.test.mjs >"$work/web-test.log" 2>&1 ||
  { cat "$work/web-test.log"; fail "the unzipped page does not run"; }
echo "The packages passed their checks."
