"""The program on a headless GNOME Shell 43 (gnome_shell.py), one shell for all the GNOME tests
of a run: it takes a few seconds to start.

Usage: gnome_test.py PROGRAM SOCKET [TEST...], on a private session bus with an accessibility
bus (with-a11y-bus.sh), which the shell serves as well; TEST names a module, class or test, by
default all of them.
"""
import sys
import unittest

import gnome_shell

# The touch tests last: their last leaves mutter holding a finger (touch_outcomes.py).
MODULES = ["gnome_title_bar_test", "gnome_touch_test"]


def main():
    program, socket, *names = sys.argv[1:]
    shell = gnome_shell.GnomeShell(socket)
    try:
        gnome_shell.OnGnome.shell = shell
        gnome_shell.OnGnome.program_path = program
        suite = unittest.defaultTestLoader.loadTestsFromNames(names or MODULES)
        result = unittest.TextTestRunner(verbosity=2).run(suite)
    finally:
        shell.stop()
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
