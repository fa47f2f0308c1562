#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the program and opens its window on the user's desktop
# (Wayland or X11, as the program chooses). Without one, it runs the program on a virtual X
# display, presses Start, waits for the run to end (the window changed and holds still) and saves
# a screenshot of the window.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -n "${WAYLAND_DISPLAY:-}" ] ||
  { [ -n "${DISPLAY:-}" ] && command -v xdpyinfo >/dev/null && xdpyinfo >/dev/null 2>&1; }; then
  has_display=yes
  scripts/install-deps.sh run
else
  has_display=no
  scripts/install-deps.sh headless
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELTRUM_TESTS=OFF -DVELTRUM_BENCHMARKS=OFF >/dev/null
cmake --build build -j2 --target veltrum >/dev/null
program=build/window/veltrum

if [ "$has_display" = yes ]; then
  exec "$program"
fi

echo "No display found: running Veltrum on a virtual X server."
display_number=93
Xvfb ":$display_number" -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$program_pid" "$xvfb_pid" 2>/dev/null || true' EXIT
export DISPLAY=":$display_number"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

VELTRUM_BACKEND=x11 "$program" &
program_pid=$!
window=$(xdotool search --sync --onlyvisible --name '^Veltrum$' | head -n 1)
sleep 0.5
# The window's pixels, to see the run change them and then hold still.
pixels() { import -window "$window" rgb:- | md5sum; }
before=$(pixels)
xdotool mousemove --window "$window" 40 16 click 1
# The run is over once the window has changed and then stays the same for half a second; it says
# so when that does not happen within a minute.
last=$before
ended=no
for _ in $(seq 120); do
  sleep 0.5
  now=$(pixels)
  if [ "$now" != "$before" ] && [ "$now" = "$last" ]; then
    ended=yes
    break
  fi
  last=$now
done
if [ "$ended" = no ]; then
  echo "The run did not end within a minute; the screenshot shows the window as it is." >&2
fi
screenshot="$PWD/build/veltrum-after-run.png"
import -window "$window" "$screenshot"
echo "Screenshot of the window after a run: $screenshot"
