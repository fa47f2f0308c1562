#!/usr/bin/env bash
# Runs a command on the current session bus (a private one: dbus-run-session) with an
# accessibility bus and its registry started first, and stops them after.
# Usage: dbus-run-session -- with-a11y-bus.sh COMMAND [ARGUMENT...]
set -uo pipefail
/usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 &
launcher=$!
trap 'kill $launcher 2>/dev/null' EXIT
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
