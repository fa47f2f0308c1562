#!/usr/bin/env bash
# Runs the screen-reader tests of the program on private D-Bus session buses: first on a session
# bus without accessibility, then on one with an accessibility bus and its registry, which all
# the tests that use a screen reader's view share.
# Usage: a11y-session.sh PROGRAM TEST_SCRIPT
set -euo pipefail
program=$1
tests=$2

# Settings in memory: the accessibility bus keeps its status in the desktop's settings, which a
# test must not change for the user.
export GSETTINGS_BACKEND=memory

# The system's Python: its pyatspi is the screen reader's side of the bus.
python=(/usr/bin/python3 -W ignore::DeprecationWarning)

dbus-run-session -- "${python[@]}" "$tests" "$program" off
dbus-run-session -- "${python[@]}" "$tests" "$program" late

dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 &
  launcher=$!
  trap "kill $launcher 2>/dev/null" EXIT
  # The bus is ready once the launcher owns its name on the session bus (asked of the bus
  # itself: a call to the name would start a second launcher).
  for _ in $(seq 100); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true; then
      break
    fi
    sleep 0.05
  done
  "$@" on
' a11y-session "${python[@]}" "$tests" "$program"
