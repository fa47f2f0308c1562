"""The window on a real compositor against the same window on X11, pixel for pixel, and the
compositor going away under the program.

Usage: weston_test.py PROGRAM SOCKET, on a private session bus with an accessibility bus
(with-a11y-bus.sh) and DISPLAY naming the tests' virtual X server. For each scale, weston runs
headless with its pixman renderer and a private runtime directory; the program on it and the
program on X11 at the matching density each run the search through their Start button (pressed
by a screen reader, since a headless weston has no seat), and the client area in weston's
screenshot must be the X11 window's pixels.
"""
import os
import subprocess
import sys
import time
import unittest

from compositors import Program, Weston, client_area, read_ppm

PROGRAM = sys.argv[1]
SOCKET = sys.argv[2]
ELAPSED_TOP = 176  # the elapsed-time line at 96 dpi, whose figure differs from run to run


def x11_window_after_run(dpi):
    """The X11 window after a run at dpi, read from the virtual X server's root window."""
    subprocess.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                    f"Xft.dpi:\t{dpi}\n"], check=True)
    env = dict(os.environ)
    env.pop("VELTRUM_BACKEND", None)
    program = Program(PROGRAM, env)
    try:
        assert program.run_search(), "the run on X11 did not end"
        time.sleep(0.3)
        shot = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], check=True,
                              capture_output=True).stdout
    finally:
        program.stop()
        subprocess.run(["xprop", "-root", "-remove", "RESOURCE_MANAGER"], check=True)
    return client_area(read_ppm(shot))


class WestonPixels(unittest.TestCase):
    def check_scale(self, scale):
        expected = x11_window_after_run(96 * scale)
        weston = Weston(SOCKET, scale)
        try:
            program = Program(PROGRAM, weston.env)
            self.assertTrue(program.run_search(), "the run on Wayland did not end")
            time.sleep(0.3)
            shown = client_area(weston.screenshot())
            self.assertEqual(program.stop(), "")
        finally:
            weston.stop()
        self.assertEqual((len(shown[0]), len(shown)), (len(expected[0]), len(expected)))
        # Everything down to the elapsed-time line, and on that line its caption.
        top = ELAPSED_TOP * scale
        for y, (row, want) in enumerate(zip(shown, expected)):
            columns = len(row) if y < top else 40 * scale
            x = next((x for x in range(columns) if row[x] != want[x]), None)
            self.assertIsNone(x, f"at scale {scale}, pixel ({x}, {y}) is {row[x or 0]} on "
                              f"Wayland and {want[x or 0]} on X11")

    def test_scale_1_is_the_window_at_96_dpi(self):
        self.check_scale(1)

    def test_scale_2_is_the_window_at_192_dpi(self):
        self.check_scale(2)

    def test_the_compositor_going_away_ends_the_program_with_one_line(self):
        weston = Weston(SOCKET, 1)
        try:
            program = Program(PROGRAM, weston.env)
            self.assertIsNotNone(program.app)
            weston.process.kill()
            status = program.process.wait(timeout=10)
        finally:
            weston.stop()
        self.assertEqual(status, 1)
        self.assertEqual(program.process.stderr.read().decode(),
                         "veltrum: lost the connection to the Wayland compositor\n")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
