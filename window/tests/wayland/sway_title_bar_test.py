"""The window's own title bar, drawn where the compositor draws none, used with a pointer on a
headless sway: sway draws title bars itself, but leaves the title bar to a window that does not
ask for sway's, as the program does with LIBDECOR_FORCE_CSD=1. Dragging the bar moves the window,
its close button ends the program as the compositor's close does, its minimize button and a
right press ask the compositor to minimize the window and to show its window menu (read from the
program's protocol log: sway has no window menu and no minimized windows to show for them).

Usage: sway_title_bar_test.py PROGRAM, on a private session bus with an accessibility bus
(with-a11y-bus.sh). The pointer is a virtual pointer (virtual_pointer.py) in the output's pixels.
"""
import re
import sys
import tempfile
import time
import unittest
from pathlib import Path

from compositors import OnSway, Program, wait_for
from virtual_pointer import BTN_RIGHT, VirtualPointer

PROGRAM = sys.argv[1]
APP_ID = "org.veltrum.Veltrum"
OUTPUT = (640, 480)  # the output's pixels, as the tests' sway sets it up
TITLE_BAR_HEIGHT = 37  # the window's title bar, its line below included
CLOSE_BUTTON = 6 + 24 // 2  # the close button's centre from the bar's right end
MINIMIZE_BUTTON = CLOSE_BUTTON + 24 + 6  # and the minimize button's


class TitleBarOnSway(OnSway):
    def setUp(self):
        self.log = tempfile.NamedTemporaryFile()
        self.program = Program(PROGRAM, dict(self.sway.env, LIBDECOR_FORCE_CSD="1",
                                             WAYLAND_DEBUG="1"), stderr=self.log)
        self.assertIsNotNone(self.program.app, self.program.why_absent())
        self.assertTrue(wait_for(lambda: self.border() == "csd", 10),
                        f"sway draws the window's border as {self.border()}, not the window")
        self.sway.command(f"[app_id={APP_ID}]", "move", "position", "100", "100")
        self.pointer = VirtualPointer(self.sway.wayland_socket(), OUTPUT)

    def tearDown(self):
        self.pointer.close()
        if self.program.process.poll() is None:
            self.program.stop()
        self.log.close()

    def requests(self, name):
        """The program's requests of its toplevel named name so far, with their arguments."""
        return re.findall(rf"-> xdg_toplevel@\d+\.{name}\(([^)]*)\)",
                          Path(self.log.name).read_text())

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
        self.pointer.click(x + width - CLOSE_BUTTON, y + TITLE_BAR_HEIGHT // 2)
        self.assertEqual(self.program.process.wait(timeout=10), 0)

    def test_the_minimize_button_asks_to_minimize_the_window_when_released_over_it(self):
        x, y, width, _ = self.rect()
        # Pressed on the button and released beside it: nothing.
        self.pointer.move_to(x + width - MINIMIZE_BUTTON, y + TITLE_BAR_HEIGHT // 2)
        self.pointer.press()
        self.pointer.move_to(x + width - MINIMIZE_BUTTON - 30, y + TITLE_BAR_HEIGHT // 2)
        self.pointer.release()
        wait_for(lambda: False, 0.5)
        self.assertEqual(self.requests("set_minimized"), [])
        self.pointer.click(x + width - MINIMIZE_BUTTON, y + TITLE_BAR_HEIGHT // 2)
        self.assertTrue(wait_for(lambda: self.requests("set_minimized"), 5),
                        "the click on minimize asked nothing")
        self.assertIsNone(self.program.process.poll())

    def test_a_right_press_on_the_title_opens_the_window_menu_where_it_is(self):
        x, y, _, _ = self.rect()
        self.pointer.move_to(x + 20, y + 10)
        self.pointer.press(BTN_RIGHT)
        self.pointer.release(BTN_RIGHT)
        menus = wait_for(lambda: self.requests("show_window_menu"), 5)
        self.assertTrue(menus, "the right press asked for no window menu")
        # The seat, the press's serial, and the place in the window's surface, whose origin is
        # the client area's, below the bar.
        place = tuple(int(n) for n in menus[-1].split(", ")[-2:])
        self.assertEqual(place, (20, 10 - TITLE_BAR_HEIGHT))
        self.assertEqual(self.requests("move"), [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
