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

dbus-run-session -- "$(dirname "$0")/with-a11y-bus.sh" "${python[@]}" "$tests" "$program" on
