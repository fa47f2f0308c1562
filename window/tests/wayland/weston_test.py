"""The window on a real compositor against the same window on X11, pixel for pixel, its title
bar, and the compositor going away under the program.

Usage: weston_test.py PROGRAM SOCKET, on a private session bus with an accessibility bus
(with-a11y-bus.sh) and DISPLAY naming the tests' virtual X server. For each scale, weston runs
headless with its pixman renderer and a private runtime directory; the program on it and the
program on X11 at the matching density each run the search through their Start button (pressed
by a screen reader, since a headless weston has no seat), and the client area in weston's
screenshot must be the X11 window's pixels. weston draws no title bars: the window's own, drawn by
libdecor's plugin, must be right above the client area. The compositor also goes away under the
program, once with the window shown and once during a run.
"""
import signal
import sys
import tempfile
import time
import unittest
from collections import Counter
from pathlib import Path

import pyatspi

from compositors import (CREAM, Program, Weston, client_area, client_box, first_difference,
                         wait_for, x11_window_after_run)

PROGRAM = sys.argv[1]
SOCKET = sys.argv[2]
TITLE_BAR_HEIGHT = 24  # libdecor's title bar at scale 1
BUTTONS_WIDTH = 3 * 32  # its buttons at its right end: minimize, maximize, close
PANEL_HEIGHT = 32  # weston's panel along the top of the screen, above every window


def title_bar(image, scale):
    """The rows of the title bar right above the client area that weston's panel leaves to see:
    weston places a new window by its surface, whose top is the client area's, somewhere below
    the panel, so the panel may cover the top of the title bar."""
    left, top, right, _ = client_box(image)
    first = max(top - TITLE_BAR_HEIGHT * scale, PANEL_HEIGHT * scale)
    return [row[left:right + 1] for row in image[2][first:top]]


class WestonPixels(unittest.TestCase):
    def check_scale(self, scale):
        expected = x11_window_after_run(PROGRAM, 96 * scale)
        weston = Weston(SOCKET, scale)
        try:
            program = Program(PROGRAM, weston.env)
            self.assertTrue(program.run_search(), "the run on Wayland did not end")
            time.sleep(0.3)
            screenshot = weston.screenshot()
            self.assertEqual(program.stop(), "")
        finally:
            weston.stop()
        self.check_title_bar(title_bar(screenshot, scale), scale)
        shown = client_area(screenshot)
        self.assertEqual((len(shown[0]), len(shown)), (len(expected[0]), len(expected)))
        at = first_difference(shown, expected, scale)
        self.assertIsNone(at, at and f"at scale {scale}, pixel {at} is {shown[at[1]][at[0]]} on "
                          f"Wayland and {expected[at[1]][at[0]]} on X11")

    def check_title_bar(self, band, scale):
        """One colour, neither weston's patterned desktop nor the form's, with the title and the
        buttons' symbols drawn lighter on it."""
        self.assertTrue(band, f"at scale {scale}, weston's panel covers the whole title bar")
        colours = Counter(pixel for row in band for pixel in row)
        bar, count = colours.most_common(1)[0]
        self.assertGreater(count, 0.75 * sum(colours.values()),
                           f"at scale {scale}, no title bar above the client area")
        self.assertNotIn(CREAM, colours)
        title_end = len(band[0]) - BUTTONS_WIDTH * scale
        for part, columns in (("title", slice(0, title_end)), ("buttons", slice(title_end, None))):
            lighter = [pixel for row in band for pixel in row[columns]
                       if all(c > b + 32 for c, b in zip(pixel, bar))]
            self.assertTrue(lighter, f"at scale {scale}, the title bar shows no {part}")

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

    def test_the_compositor_killed_during_a_run_ends_the_program_with_one_line(self):
        # Stopped, the compositor answers nothing: the run draws its squares, then waits for the
        # last one to be on the screen, a round trip (wl_display.sync in the program's protocol
        # log, the only one after start-up), and there the compositor is killed.
        weston = Weston(SOCKET, 1)
        with tempfile.NamedTemporaryFile() as log:
            def syncs():
                return Path(log.name).read_text().count("wl_display@1.sync(")

            try:
                program = Program(PROGRAM, dict(weston.env, WAYLAND_DEBUG="1"), stderr=log)
                start = program.find(pyatspi.ROLE_PUSH_BUTTON, "Start")
                weston.process.send_signal(signal.SIGSTOP)
                before = syncs()
                start.queryAction().doAction(0)
                self.assertTrue(wait_for(lambda: syncs() > before, 10), "the run did not wait")
                weston.process.kill()
                status = program.process.wait(timeout=10)
            finally:
                weston.stop()
            # The protocol log's lines begin with their time in brackets.
            said = [line for line in Path(log.name).read_text().splitlines()
                    if not line.startswith("[")]
        self.assertEqual(status, 1)
        self.assertEqual(said, ["veltrum: lost the connection to the Wayland compositor"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
