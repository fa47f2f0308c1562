#!/usr/bin/env bash
# Runs the window and program benchmarks on X11 and on Wayland side by side, in one run: it
# starts a virtual X server (Xvfb) and a headless sway (pixman renderer, in a runtime directory
# of its own; as the user nobody when run as root, since sway refuses root), gives both to the
# benchmarks through DISPLAY, WAYLAND_DISPLAY and SWAYSOCK, and stops them at the end. The load
# average is printed before and after, since the figures depend on it.
# Usage: scripts/bench.sh [BUILD_DIR] [window_bench options...]
#   BUILD_DIR defaults to build-test (scripts/test.sh builds it); VELTRUM_BENCH_DISPLAY picks the
#   X display number (95), VELTRUM_BENCH_REPETITIONS the repetitions of each benchmark (5),
#   VELTRUM_BENCH_STARTS the starts of program_bench per backend (10).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
shift || true
number=${VELTRUM_BENCH_DISPLAY:-95}

runtime=$(mktemp -d /tmp/veltrum-bench-sway.XXXXXX)
xvfb_pid_file="$runtime.xvfb"
sway_pid=
ipc=
stop() {
  if [ -n "$ipc" ]; then SWAYSOCK="$runtime/$ipc" swaymsg exit >/dev/null 2>&1 || true; fi
  if [ -n "$sway_pid" ]; then wait "$sway_pid" 2>/dev/null || true; fi
  scripts/xvfb-fixture.sh stop "$number" "$xvfb_pid_file"
  rm -rf "$runtime"
}
trap stop EXIT

scripts/xvfb-fixture.sh start "$number" "$xvfb_pid_file"

echo "output HEADLESS-1 resolution 640x480" >"$runtime/config"
sway=(env -i PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless
  WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$runtime/config")
if [ "$(id -u)" = 0 ]; then
  chown nobody "$runtime" "$runtime/config"
  sway=(runuser -u nobody -- "${sway[@]}")
fi
chmod 700 "$runtime"
"${sway[@]}" >/dev/null 2>&1 &
sway_pid=$!
for _ in $(seq 100); do
  wayland=$(cd "$runtime" && ls -d wayland-* 2>/dev/null | grep -v '\.lock$' | head -n 1 || true)
  ipc=$(cd "$runtime" && ls -d sway-ipc.* 2>/dev/null | head -n 1 || true)
  if [ -n "$wayland" ] && [ -n "$ipc" ]; then break; fi
  sleep 0.1
done
if [ -z "$wayland" ] || [ -z "$ipc" ]; then
  echo "the headless sway did not start" >&2
  exit 1
fi

export DISPLAY=":$number" XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$wayland"
export SWAYSOCK="$runtime/$ipc"
unset VELTRUM_BACKEND

echo "load average before: $(cut -d ' ' -f 1-3 /proc/loadavg)"
"$build/bench/window_bench" --benchmark_repetitions="${VELTRUM_BENCH_REPETITIONS:-5}" \
  --benchmark_enable_random_interleaving=true "$@"
"$build/bench/program_bench" "$build/window/veltrum" "${VELTRUM_BENCH_STARTS:-10}"
echo "load average after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
