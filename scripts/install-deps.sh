#!/usr/bin/env bash
# Installs the Debian packages that building and running (run), running without a display
# (headless), testing (test), cross-building and testing for Windows under Wine (windows),
# building for the browser and testing that build (web), building the packages (package) or
# checking them (package-check) needs. Several kinds at once
# are installed in one go, which saves a fresh machine the repeated index updates and triggers.
# Usage: scripts/install-deps.sh run|headless|test|windows|web|package|package-check...
set -euo pipefail

build_packages=(g++ cmake make pkg-config libx11-dev libxft-dev libfontconfig-dev libfreetype-dev libwayland-dev libwayland-bin wayland-protocols libxkbcommon-dev fonts-ipafont-gothic librsvg2-bin libsystemd-dev imagemagick)
virtual_display_packages=(xvfb x11-utils)
headless_packages=(xdotool imagemagick)
# The clipboard tests read the program's copies with xclip and xsel, and hand them to Xfce's
# settings daemon as the clipboard manager; the screen-reader test runs Orca under openbox; the
# Wayland tests run on weston, on KWin with its Breeze title bars and KScreen (kscreen-doctor, on
# Qt's Wayland platform) to change its scale, on sway with wtype for keys
# and wl-clipboard for the clipboard, and on GNOME Shell headless, which needs logind (mocked by
# python3-dbusmock) and PipeWire (with WirePlumber) for the screen cast that places its remote
# desktop's touches, and whose settings the tests set with gsettings and the program reads through
# GNOME's settings portal (xdg-desktop-portal-gnome); python3-dbus serves a stand-in portal.
test_packages=(clang-format git libgtest-dev libbenchmark-dev libxtst-dev locales libxfixes-dev dbus at-spi2-core python3-pyatspi python3-dbus fonts-dejavu-core xdotool valgrind xclip xsel xfce4-settings orca openbox weston sway wtype wl-clipboard kwin-wayland kwin-style-breeze libkf5screen-bin qtwayland5 gnome-shell python3-dbusmock pipewire wireplumber libglib2.0-bin xdg-desktop-portal-gnome)
windows_packages=(cmake make fonts-ipafont-gothic librsvg2-bin g++-mingw-w64-x86-64-posix wine64 xvfb x11-utils googletest icoutils imagemagick)
# Emscripten brings its own clang, lld and binaryen, and Node for its tools and for the tests;
# the page's font is cut from IPAPGothic with fontTools, its icons rendered with rsvg-convert and
# unpacked with ImageMagick; the page's tests run in Chromium and Firefox, headless or on a
# virtual X server where they read their trees through AT-SPI2 and hear what Orca says of the
# page (under openbox).
web_packages=(cmake make emscripten python3-fonttools python3-brotli fonts-ipafont-gothic librsvg2-bin imagemagick chromium firefox-esr xvfb dbus at-spi2-core python3-pyatspi orca openbox xdotool)
package_packages=(dpkg-dev file)
package_check_packages=(lintian desktop-file-utils appstream unzip file binutils-mingw-w64-x86-64)

usage() {
  echo "usage: $0 run|headless|test|windows|web|package|package-check..." >&2
  exit 2
}
[ $# -gt 0 ] || usage
packages=()
for kind in "$@"; do
  case "$kind" in
    run) packages+=("${build_packages[@]}") ;;
    headless) packages+=("${build_packages[@]}" "${virtual_display_packages[@]}" "${headless_packages[@]}") ;;
    test) packages+=("${build_packages[@]}" "${virtual_display_packages[@]}" "${test_packages[@]}") ;;
    windows) packages+=("${windows_packages[@]}") ;;
    web) packages+=("${web_packages[@]}") ;;
    package) packages+=("${build_packages[@]}" "${windows_packages[@]}" "${web_packages[@]}" "${package_packages[@]}") ;;
    package-check) packages+=("${package_check_packages[@]}") ;;
    *) usage ;;
  esac
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for package in $(printf '%s\n' "${packages[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests check the decimal comma of a German locale.
if [[ " $* " == *" test "* ]] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
