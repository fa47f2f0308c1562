"""The program on KWin worked by touch (touch_outcomes.py), its touches from KWin's fake input
(fake_touch.py): the second compositor where touches can be injected, besides GNOME Shell.

Usage: kwin_touch_test.py PROGRAM SOCKET, on a private session bus with an accessibility bus
(with-a11y-bus.sh). KWin runs headless at scale 1.
"""
import subprocess
import sys
import unittest

from compositors import KWin, open_touched
from fake_touch import FakeTouchscreen
from touch_outcomes import TouchOutcomes

PROGRAM = sys.argv[1]
SOCKET = sys.argv[2]


class KWinTouch(unittest.TestCase, TouchOutcomes):
    outside = (600, 450)  # the screen beside the window

    @classmethod
    def setUpClass(cls):
        cls.kwin = KWin(SOCKET, 1)

    @classmethod
    def tearDownClass(cls):
        cls.kwin.stop()

    def setUp(self):
        self.program = None
        self.touch = FakeTouchscreen(self.kwin)

    def tearDown(self):
        self.touch.close()
        if self.program is not None and self.program.process.poll() is None:
            self.assertEqual(self.program.stop(), "")

    def open(self, stderr=subprocess.PIPE, **environment):
        if self.program is not None and self.program.process.poll() is None:
            self.program.stop()
        self.program, self.origin = open_touched(PROGRAM, dict(self.kwin.env, **environment),
                                                 self.kwin.screenshot, self.touch.tap, stderr)

    def at(self, place):
        return self.origin[0] + place[0], self.origin[1] + place[1]

    def screenshot(self):
        return self.kwin.screenshot()

    def cancel_touches(self):
        self.touch.cancel()

    def replace_touchscreen(self):
        self.touch.close()
        self.touch = FakeTouchscreen(self.kwin)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
