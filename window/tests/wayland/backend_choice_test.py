"""Where the window opens when both a Wayland compositor and an X display are there, or one of
them, or neither: on a headless weston and the tests' virtual X server.

Usage: backend_choice_test.py PROGRAM, on a private session bus with an accessibility bus
(with-a11y-bus.sh) and DISPLAY naming the tests' virtual X server. weston listens on the default
socket, wayland-0, in a runtime directory of its own.
"""
import os
import socket
import subprocess
import sys
import tempfile
import unittest

from compositors import CREAM, Program, Weston, wait_for

PROGRAM = sys.argv[1]
X_DISPLAY = os.environ["DISPLAY"]


def x11_window_made():
    return subprocess.run(["xdotool", "search", "--name", "^Veltrum$"],
                          capture_output=True).returncode == 0


class BackendChoice(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.weston = Weston("wayland-0", 1)

    @classmethod
    def tearDownClass(cls):
        cls.weston.stop()

    def environment(self, **variables):
        """This process's environment with nothing chosen, weston's runtime directory, and
        variables."""
        env = {name: value for name, value in os.environ.items()
               if name not in ("VELTRUM_BACKEND", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "DISPLAY")}
        env["XDG_RUNTIME_DIR"] = self.weston.runtime
        env.update(variables)
        return env

    def on_weston(self):
        _, _, rows = self.weston.screenshot()
        return any(CREAM in row for row in rows)

    def backend_shown(self, env, arguments=()):
        """Where the program's window shows: "wayland" on weston, "x11" on the X server."""
        program = Program(PROGRAM, env, arguments)
        try:
            shown = wait_for(lambda: "x11" if x11_window_made() else
                             "wayland" if self.on_weston() else None)
            # Never on both.
            self.assertFalse(shown == "x11" and self.on_weston())
            self.assertFalse(shown == "wayland" and x11_window_made())
        finally:
            self.assertEqual(program.stop(), "")
        return shown

    def test_where_the_window_opens(self):
        stale = os.path.join(self.weston.runtime, "wayland-stale")
        left_behind = socket.socket(socket.AF_UNIX)
        left_behind.bind(stale)  # a socket nobody listens on: its compositor has gone
        left_behind.close()
        cases = [
            ("WAYLAND_DISPLAY and DISPLAY", dict(WAYLAND_DISPLAY="wayland-0", DISPLAY=X_DISPLAY),
             (), "wayland"),
            ("the default socket and DISPLAY", dict(DISPLAY=X_DISPLAY), (), "wayland"),
            ("--display", dict(WAYLAND_DISPLAY="wayland-0", DISPLAY=X_DISPLAY),
             ("--display", X_DISPLAY), "x11"),
            ("VELTRUM_BACKEND=x11",
             dict(WAYLAND_DISPLAY="wayland-0", DISPLAY=X_DISPLAY, VELTRUM_BACKEND="x11"), (),
             "x11"),
            ("a stale socket", dict(WAYLAND_DISPLAY="wayland-stale", DISPLAY=X_DISPLAY), (),
             "x11"),
        ]
        for what, variables, arguments, backend in cases:
            with self.subTest(what):
                self.assertEqual(self.backend_shown(self.environment(**variables), arguments),
                                 backend)

    def test_neither_ends_the_program_with_one_line(self):
        with tempfile.TemporaryDirectory() as empty:
            ended = subprocess.run([PROGRAM], env=self.environment(XDG_RUNTIME_DIR=empty),
                                   capture_output=True, text=True, timeout=20)
        self.assertEqual(ended.returncode, 1)
        self.assertEqual(ended.stderr, "veltrum: no Wayland compositor (WAYLAND_DISPLAY is not "
                                       "set) and no X display (DISPLAY is not set)\n")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
