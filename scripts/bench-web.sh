#!/usr/bin/env bash
# The page's benchmark beside the X11 window's, in one run: the Start command on X11 on a
# virtual X server (window_bench's BM_StartCommandLocal/x11) and in headless Chromium and Firefox
# (bench/page_bench.mjs: to the frame that shows the last square), then the page's first visit
# and its memory. The load average is printed before and after, since the figures depend on it.
# Usage: scripts/bench-web.sh [BUILD_DIR] [WEB_BUILD_DIR]   (build-test, build-web; run
#   scripts/test.sh or scripts/test-web.sh first); VELTRUM_BENCH_DISPLAY picks the X display (95).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
web=${2:-build-web}
number=${VELTRUM_BENCH_DISPLAY:-95}
pid_file=$(mktemp /tmp/veltrum-bench-xvfb.XXXXXX)
trap 'scripts/xvfb-fixture.sh stop "$number" "$pid_file"; rm -f "$pid_file"' EXIT
scripts/xvfb-fixture.sh start "$number" "$pid_file"

echo "load average before: $(cut -d ' ' -f 1-3 /proc/loadavg)"
DISPLAY=":$number" "$build/bench/window_bench" --benchmark_filter='BM_StartCommandLocal/x11' \
  --benchmark_repetitions="${VELTRUM_BENCH_REPETITIONS:-10}" --benchmark_report_aggregates_only=true
node bench/page_bench.mjs "$web/site" "${VELTRUM_BENCH_REPETITIONS:-10}"
echo "load average after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
