"""The title bar that libdecor draws where the compositor draws none, used with a pointer on a
headless sway: sway draws title bars itself, but leaves the title bar to a window that does not
ask for sway's, as the program does with LIBDECOR_FORCE_CSD=1. Dragging the bar moves the window,
and its close button ends the program as the compositor's close does.

Usage: sway_title_bar_test.py PROGRAM, on a private session bus with an accessibility bus
(with-a11y-bus.sh). The pointer is a virtual pointer (virtual_pointer.py) in the output's pixels.
"""
import sys
import time
import unittest

from compositors import OnSway, Program, wait_for
from virtual_pointer import VirtualPointer

PROGRAM = sys.argv[1]
APP_ID = "org.veltrum.Veltrum"
OUTPUT = (640, 480)  # the output's pixels, as the tests' sway sets it up
TITLE_BAR_HEIGHT = 24  # libdecor's title bar
CLOSE_BUTTON_WIDTH = 32  # at the bar's right end


class TitleBarOnSway(OnSway):
    def setUp(self):
        self.program = Program(PROGRAM, dict(self.sway.env, LIBDECOR_FORCE_CSD="1"))
        self.assertIsNotNone(self.program.app, self.program.why_absent())
        self.assertTrue(wait_for(lambda: self.border() == "csd", 10),
                        f"sway draws the window's border as {self.border()}, not the window")
        self.sway.command(f"[app_id={APP_ID}]", "move", "position", "100", "100")
        self.pointer = VirtualPointer(self.sway.wayland_socket(), OUTPUT)

    def tearDown(self):
        self.pointer.close()
        if self.program.process.poll() is None:
            self.assertEqual(self.program.stop(), "")

    def border(self):
        window = self.sway.window(APP_ID)
        return window and window["border"]

    def rect(self):
        """The window's place and size on the output, its title bar included."""
        rect = self.sway.window(APP_ID)["rect"]
        return rect["x"], rect["y"], rect["width"], rect["height"]

    def test_dragging_the_title_bar_moves_the_window(self):
        x, y, _, _ = self.rect()
        grab = (x + 12, y + TITLE_BAR_HEIGHT // 2)
        self.pointer.move_to(*grab)
        self.pointer.press()
        # sway moves the window with the pointer once the program's move request, its answer to
        # the press, has come.
        time.sleep(0.5)
        for step in range(1, 6):
            self.pointer.move_to(grab[0] + 15 * step, grab[1] + 10 * step)
        self.pointer.release()
        self.assertTrue(wait_for(lambda: self.rect()[:2] == (x + 75, y + 50), 5),
                        f"the window is at {self.rect()[:2]}, not at {(x + 75, y + 50)}")
        self.assertIsNone(self.program.process.poll())

    def test_the_close_button_ends_the_program(self):
        x, y, width, _ = self.rect()
        self.pointer.click(x + width - CLOSE_BUTTON_WIDTH // 2, y + TITLE_BAR_HEIGHT // 2)
        self.assertEqual(self.program.process.wait(timeout=10), 0)
        self.assertEqual(self.program.stop(), "")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
