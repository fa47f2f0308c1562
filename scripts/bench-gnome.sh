#!/usr/bin/env bash
# Runs the program benchmark on a headless GNOME Shell 43 (bench/gnome_bench.py): start-up to
# the first frame and the peak memory of a run, as program_bench measures them on X11 and sway.
# The shell runs on a private session bus of its own, in private directories.
# Usage: scripts/bench-gnome.sh [BUILD_DIR] [STARTS]   BUILD_DIR: build-test, STARTS: 10
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
echo "load average before: $(cut -d ' ' -f 1-3 /proc/loadavg)"
dbus-run-session -- /usr/bin/python3 bench/gnome_bench.py "$build/window/veltrum" "${2:-10}" \
  2>/dev/null
echo "load average after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
