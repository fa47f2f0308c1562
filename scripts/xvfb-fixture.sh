#!/usr/bin/env bash
# Starts (start) or stops (stop) the virtual X server that the window tests draw on.
# Usage: scripts/xvfb-fixture.sh start|stop DISPLAY_NUMBER PID_FILE
set -euo pipefail
number=$2
pid_file=$3

case "$1" in
  start)
    if [ -f "$pid_file" ] && kill -0 "$(cat "$pid_file")" 2>/dev/null; then exit 0; fi
    Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    echo $! >"$pid_file"
    for _ in $(seq 100); do
      if xdpyinfo -display ":$number" >/dev/null 2>&1; then exit 0; fi
      sleep 0.1
    done
    echo "Xvfb :$number did not start" >&2
    exit 1
    ;;
  stop)
    if [ -f "$pid_file" ]; then
      kill "$(cat "$pid_file")" 2>/dev/null || true
      rm -f "$pid_file"
    fi
    ;;
  *)
    echo "usage: $0 start|stop DISPLAY_NUMBER PID_FILE" >&2
    exit 2
    ;;
esac
