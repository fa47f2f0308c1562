#!/usr/bin/env bash
# Runs a command on the current session bus (a private one: dbus-run-session) with an
# accessibility bus and its registry started first, and stops them after.
# Usage: dbus-run-session -- with-a11y-bus.sh COMMAND [ARGUMENT...]
set -uo pipefail
# The bus's socket goes into a directory of this run's own: by default the launcher puts it at
# one path per user (~/.cache/at-spi/bus), where a second run beside this one (ctest -j) would
# take it over and the programs under test would join the other run's bus.
private=$(mktemp -d)
XDG_RUNTIME_DIR=$private XDG_CACHE_HOME=$private \
  /usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 &
launcher=$!
trap 'kill $launcher 2>/dev/null; rm -rf "$private"' EXIT
# The bus is ready once the launcher owns its name on the session bus (asked of the bus itself:
# a call to the name would start a second launcher).
for _ in $(seq 100); do
  if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true; then
    break
  fi
  sleep 0.05
done
"$@"
