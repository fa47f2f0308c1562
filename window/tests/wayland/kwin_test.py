"""The window on KWin at fractional scales against the same window on X11 at the matching
density, pixel for pixel, under KWin's own title bar, and after the scale changes; and the
window's own title bar (LIBDECOR_FORCE_CSD=1) at 1.5, whole and in whole pixels.

Usage: kwin_test.py PROGRAM SOCKET, on a private session bus with an accessibility bus
(with-a11y-bus.sh) and DISPLAY naming the tests' virtual X server. KWin runs headless at scale
1.5 and asks the program for that scale through the fractional-scale protocol: the program draws
the layout of 144 dpi into a buffer of as many pixels, which KWin shows through a viewport at the
logical size, each pixel one on the screen. The search runs through the Start button, pressed by
a screen reader on both backends. Then the screen's scale changes to 1.25 as the display settings
change it (KScreen), and the window follows at 120 dpi.
"""
import math
import re
import sys
from fractions import Fraction
import time
import unittest

import pyatspi
from compositors import (CREAM, KWin, Program, client_area, client_box, first_difference,
                         wait_for, x11_window_after_run)
from title_bar_pixels import (BUTTONS_WIDTH, LINE, TITLE_BAR_HEIGHT, ink_columns, scaled, symbols,
                              title_width)

PROGRAM = sys.argv[1]
SOCKET = sys.argv[2]
SCALE, NEXT_SCALE = 1.5, 1.25
BLACK = (0, 0, 0)  # KWin's empty desktop


class KWinFractionalScale(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.expected = x11_window_after_run(PROGRAM, round(96 * SCALE))
        cls.expected_next = x11_window_after_run(PROGRAM, round(96 * NEXT_SCALE))
        kwin = KWin(SOCKET, SCALE)
        try:
            # The requests of a window's first moments, from the protocol log of the client.
            watched = Program(PROGRAM, dict(kwin.env, WAYLAND_DEBUG="client"))
            watched.find(pyatspi.ROLE_PUSH_BUTTON, "Start")
            time.sleep(0.5)
            cls.protocol_log = watched.stop()
            program = Program(PROGRAM, kwin.env)
            assert program.run_search(), "the run on Wayland did not end"
            time.sleep(0.3)
            cls.screen = kwin.screenshot()
            start = program.find(pyatspi.ROLE_PUSH_BUTTON, "Start").queryComponent()
            width = start.getExtents(pyatspi.WINDOW_COORDS).width
            kwin.set_scale(NEXT_SCALE)
            assert wait_for(lambda: start.getExtents(pyatspi.WINDOW_COORDS).width < width), \
                "the window kept its layout at the new scale"
            time.sleep(0.3)
            cls.screen_next = kwin.screenshot()
            cls.errors = program.stop()
        finally:
            kwin.stop()

    def check_client_area(self, screen, expected, scale):
        shown = client_area(screen)
        width, height = len(expected[0]), len(expected)
        # The logical size is whole and comes to whole pixels: the client area may be padded
        # with the form's colour by less than the smallest such step of logical units.
        pad = math.ceil(Fraction(scale).denominator * scale)
        self.assertTrue(width <= len(shown[0]) < width + pad and height <= len(shown) < height + pad,
                        f"{len(shown[0])}x{len(shown)} shown for {width}x{height}")
        padding = [pixel for y, row in enumerate(shown) for x, pixel in enumerate(row)
                   if x >= width or y >= height]
        self.assertEqual(set(padding) - {CREAM}, set())
        at = first_difference([row[:width] for row in shown[:height]], expected, scale)
        self.assertIsNone(at, at and f"at {scale}, pixel {at} is {shown[at[1]][at[0]]} on KWin "
                          f"and {expected[at[1]][at[0]]} on X11")

    def test_the_client_area_is_the_window_at_144_dpi_pixel_for_pixel(self):
        self.assertEqual(self.errors, "")
        self.check_client_area(self.screen, self.expected, SCALE)

    def test_after_a_change_to_1_25_the_client_area_is_the_window_at_120_dpi(self):
        self.check_client_area(self.screen_next, self.expected_next, NEXT_SCALE)

    def test_the_window_has_one_size_from_its_first_frame(self):
        # KWin tells the scale after the window is configured: the layout of the integer scale
        # before it must not reach the screen.
        sizes = re.findall(r"wp_viewport@\d+\.set_destination\((\d+), (\d+)\)", self.protocol_log)
        self.assertTrue(sizes, "the window was never shown through its viewport")
        self.assertEqual(set(sizes), {sizes[0]})

    def test_kwin_draws_a_title_bar_above_the_client_area(self):
        left, top, right, _ = client_box(self.screen)
        rows = self.screen[2]
        drawn = 0
        while top - drawn - 1 >= 0 and BLACK not in rows[top - drawn - 1][left:right + 1]:
            drawn += 1
        self.assertGreaterEqual(drawn, 15 * SCALE, "no title bar above the client area")


class OwnTitleBarAtOneAndAHalf(unittest.TestCase):
    def test_the_whole_title_and_two_symbols_on_a_bar_of_whole_pixels(self):
        kwin = KWin(SOCKET, SCALE)
        try:
            program = Program(PROGRAM, dict(kwin.env, LIBDECOR_FORCE_CSD="1"))
            wait_for(lambda: False, 1)
            screen = kwin.screenshot()
            self.assertEqual(program.stop(), "")
        finally:
            kwin.stop()
        left, top, right, _ = client_box(screen)
        rows = screen[2]
        line = scaled(1, SCALE)
        # Its line below is whole rows of one colour, where a bar scaled by the compositor
        # would blur into the rows beside it.
        column = [row[left + 5] for row in rows[top - line - 1:top]]
        self.assertEqual(column[1:], [LINE] * line)
        self.assertNotEqual(column[0], LINE)
        band = [row[left:right + 1] for row in
                rows[top - round(TITLE_BAR_HEIGHT * SCALE):top - line]]
        _, columns = ink_columns(band)
        title_end = len(band[0]) - round(BUTTONS_WIDTH * SCALE)
        title = [x for x in columns if x < title_end]
        self.assertAlmostEqual(title[-1] - title[0] + 1, title_width(SCALE), delta=3)
        self.assertEqual(symbols([x for x in columns if x >= title_end]), 2)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
