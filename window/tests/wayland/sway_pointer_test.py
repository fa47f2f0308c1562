"""The program on a headless sway, driven by a pointer as a user drives it: the same outcomes as
the X11 tests of clicks, held arrows and the grid's drag; the cursor from the user's theme, named
by XCURSOR_THEME and XCURSOR_SIZE or else by the desktop's settings (a stand-in settings portal).

Usage: sway_pointer_test.py PROGRAM, on a private session bus with an accessibility bus
(with-a11y-bus.sh), where the screen reader's view of the window reads the outcomes. The pointer
is a virtual pointer (virtual_pointer.py), placed in the output's pixels: at scale 2 a pixel of
the window is a pixel of the output.
"""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import pyatspi

from compositors import OnSway, Program, SquareChecks, wait_for
from cursor_theme import cursors_shown, write_theme
from settings_portal import GNOME, SettingsPortal, cursor_size, cursor_theme
from virtual_pointer import VirtualPointer, seat_has_pointer

PROGRAM = sys.argv[1]
APP_ID = "org.veltrum.Veltrum"
OUTPUT = (640, 480)  # the output's pixels, as the tests' sway sets it up
# Places in the window's client area at scale 1, as the X11 tests click them.
START, LEFT_ARROW, RIGHT_ARROW, GRID = (40, 16), (66, 141), (90, 141), (70, 90)
OUTSIDE = (620, 470)  # a place of the output beside the window, at either scale
ARROW_AT_24 = (24, 3, 2)  # the test theme's arrow at XCURSOR_SIZE 24 and scale 1
PORTAL = None  # the stand-in settings portal, without settings unless a test gives some


def setUpModule():
    # Before any program asks, so that the desktop's own portal is never started on the bus.
    global PORTAL
    PORTAL = SettingsPortal({})


class SwayPointer(OnSway, SquareChecks):
    def setUp(self):
        self.program = None
        self.pointer = None

    def tearDown(self):
        if self.pointer is not None:
            self.pointer.close()
        if self.program is not None and self.program.process.poll() is None:
            self.assertEqual(self.program.stop(), "")

    def open(self, stderr=subprocess.PIPE, **environment):
        # The pointer comes first: a program takes the seat's pointer when the seat says it has
        # one, and what the pointer does before that is lost to it.
        self.pointer = VirtualPointer(self.sway.wayland_socket(), OUTPUT)
        # A variable given as None is left out.
        env = {name: value for name, value in dict(self.sway.env, **environment).items()
               if value is not None}
        self.program = Program(PROGRAM, env, stderr=stderr)
        self.start = self.program.find(pyatspi.ROLE_PUSH_BUTTON, "Start")
        self.assertIsNotNone(self.start)
        self.scale = 1
        self.place()

    def place(self):
        """Moves the window to a whole position where all of it shows at scale 1 and 2 (sway
        centres a new floating window, on half pixels), and reads where its client area is."""
        self.assertTrue(wait_for(lambda: self.sway.client_origin(APP_ID), 10))
        self.sway.command(f"[app_id={APP_ID}]", "move", "position", "10", "5")
        self.origin = self.sway.client_origin(APP_ID)

    def at(self, place):
        """The output's pixel that shows place, a pixel of the window at scale 1."""
        return ((self.origin[0] + place[0]) * self.scale, (self.origin[1] + place[1]) * self.scale)

    def click(self, place):
        self.pointer.click(*self.at(place))

    def set_scale(self, scale):
        width = self.start.queryComponent().getExtents(pyatspi.WINDOW_COORDS).width // self.scale
        self.sway.command("output", "HEADLESS-1", "scale", str(scale))
        self.assertTrue(wait_for(lambda: self.start.queryComponent().getExtents(
            pyatspi.WINDOW_COORDS).width == scale * width), f"no layout at scale {scale}")
        self.scale = scale
        self.place()

    def run_search_by_click(self):
        self.click(START)
        self.assertTrue(self.program.search_ended(), "the click on Start ran no search")

    def test_a_click_on_start_runs_the_search(self):
        self.open()
        self.run_search_by_click()
        self.assertEqual(self.program.index(), 880)

    def test_a_click_on_an_arrow_steps_one_square_at_scale_1_and_2(self):
        self.open()
        self.run_search_by_click()
        try:
            for scale in (1, 2):
                with self.subTest(scale=scale):
                    if scale != self.scale:
                        # The pointer rests over the left arrow, which is where it was on the
                        # surface: the first click at scale 2 comes without any motion.
                        self.set_scale(scale)
                    self.click(LEFT_ARROW)
                    self.assertShows(879, "a click on the left arrow")
                    self.click(RIGHT_ARROW)
                    self.assertShows(880, "a click on the right arrow")
                    self.assertEqual(self.index_after(0.3), 880, "a click stepped twice")
                    self.pointer.move_to(*self.at(LEFT_ARROW))
        finally:
            self.sway.command("output", "HEADLESS-1", "scale", "1")

    def test_a_held_arrow_steps_on_until_it_is_released(self):
        self.open()
        self.run_search_by_click()
        self.pointer.move_to(*self.at(LEFT_ARROW))
        self.pointer.press()
        self.assertTrue(wait_for(lambda: self.program.index() <= 875, 5), "the hold did not repeat")
        self.pointer.release()
        stopped_at = self.index_after(0.5)
        self.assertEqual(self.index_after(0.6), stopped_at, "the walk goes on after the release")

    def test_a_hold_released_outside_the_window_ends_there(self):
        self.open()
        self.run_search_by_click()
        self.pointer.move_to(*self.at(LEFT_ARROW))
        self.pointer.press()
        self.assertTrue(wait_for(lambda: self.program.index() <= 878, 5))
        # The release comes to the window through the compositor's implicit grab; without it the
        # arrow would still be held and step on once the pointer is back over it.
        self.pointer.move_to(*OUTSIDE)
        self.pointer.release()
        stopped_at = self.index_after(0.5)
        self.pointer.move_to(*self.at(LEFT_ARROW))
        self.assertEqual(self.index_after(0.6), stopped_at, "the arrow is still held")

    def test_a_hold_ends_when_the_seat_loses_its_pointer_and_a_new_one_clicks(self):
        with tempfile.NamedTemporaryFile() as log:
            def pointers_taken():
                return Path(log.name).read_text().count("get_pointer(")

            self.open(log, WAYLAND_DEBUG="1")
            self.pointer.move_to(*self.at(RIGHT_ARROW))
            self.pointer.press()
            self.assertTrue(wait_for(lambda: self.program.index() >= 3, 5))
            self.assertTrue(seat_has_pointer(self.sway.wayland_socket()))
            # The device goes away with its button down: the seat loses its pointer, and the
            # window hears no release.
            self.pointer.close()
            self.pointer = None
            self.assertFalse(seat_has_pointer(self.sway.wayland_socket()))
            stopped_at = self.index_after(0.5)
            self.assertEqual(self.index_after(0.6), stopped_at,
                             "the hold runs on without a pointer")

            self.pointer = VirtualPointer(self.sway.wayland_socket(), OUTPUT)
            self.assertTrue(wait_for(lambda: pointers_taken() == 2, 5),
                            "the program did not take the seat's new pointer")
            self.click(RIGHT_ARROW)
            self.assertShows(stopped_at + 1, "a click with the new pointer")

    def test_the_grids_drag_shows_the_no_drop_cursor_of_the_users_theme(self):
        arrow = {"left_ptr": [(24, 24, 3, 2), (48, 48, 6, 4)]}  # nominal size, width, hotspot
        no_drop = {"dnd-no-drop": [(24, 24, 12, 11), (48, 48, 24, 22)]}
        crossed = {"crossed_circle": [(24, 24, 10, 9), (48, 48, 20, 18)]}
        # Each: the theme's cursors, the scale, and the cursor shown over the grid, then in the
        # drag: (buffer width, hotspot in the surface's coordinates).
        cases = [(dict(arrow, **no_drop), 1, ARROW_AT_24, (24, 12, 11)),
                 (dict(arrow, **no_drop), 2, (48, 3, 2), (48, 12, 11)),
                 (dict(arrow, **crossed), 1, ARROW_AT_24, (24, 10, 9)),
                 (arrow, 1, ARROW_AT_24, ARROW_AT_24)]
        for theme, scale, over, dragging in cases:
            with self.subTest(cursors=sorted(theme), scale=scale), \
                    tempfile.TemporaryDirectory() as themes, \
                    tempfile.NamedTemporaryFile() as log:
                write_theme(themes, "test", theme)
                self.open(log, WAYLAND_DEBUG="1", XCURSOR_PATH=themes, XCURSOR_THEME="test",
                          XCURSOR_SIZE="24")

                def latest():
                    return (cursors_shown(Path(log.name).read_text()) or [None])[-1]

                # Over the grid at scale 1; at scale 2 the pointer then stays where it is on the
                # surface while the window is drawn anew, and the drag starts there.
                steps = [(lambda: self.pointer.move_to(*self.at(GRID)), ARROW_AT_24)]
                if scale != 1:
                    steps.append((lambda: self.set_scale(scale), over))
                steps += [(self.pointer.press, dragging), (self.pointer.release, over)]
                try:
                    shown = []
                    for action, expected in steps:
                        action()
                        wait_for(lambda: latest() == expected, 3)
                        shown.append(latest())
                    self.assertEqual(shown, [expected for _, expected in steps])
                finally:
                    self.sway.command("output", "HEADLESS-1", "scale", "1")
                    self.pointer.close()
                    self.pointer = None
                    self.program.stop()
                    self.program = None

    def test_the_cursor_is_the_desktops_where_the_variables_name_none_and_follows_it(self):
        arrow = {"left_ptr": [(24, 24, 3, 2), (48, 48, 6, 4), (64, 64, 8, 5)]}
        # Each: the variables, then the arrow shown (buffer width, hotspot) while the desktop
        # says the test theme at 48 pixels, and after it changes to 64.
        cases = [({}, (48, 6, 4), (64, 8, 5)),
                 ({"XCURSOR_SIZE": ""}, (48, 6, 4), (64, 8, 5)),  # empty, it counts as unset
                 ({"XCURSOR_SIZE": "24"}, ARROW_AT_24, ARROW_AT_24),
                 ({"XCURSOR_THEME": "other"}, None, None)]
        for variables, first, changed in cases:
            with self.subTest(variables=variables), \
                    tempfile.TemporaryDirectory() as themes, \
                    tempfile.NamedTemporaryFile() as log:
                write_theme(themes, "test", arrow)
                PORTAL.settings = {(GNOME, "cursor-theme"): cursor_theme("test"),
                                   (GNOME, "cursor-size"): cursor_size(48)}
                environment = dict({"XCURSOR_THEME": None, "XCURSOR_SIZE": None}, **variables)
                try:
                    self.open(log, WAYLAND_DEBUG="1", XCURSOR_PATH=themes, **environment)

                    def latest():
                        return (cursors_shown(Path(log.name).read_text()) or [None])[-1]

                    self.pointer.move_to(*self.at(GRID))
                    wait_for(lambda: latest() == first, 3)
                    shown = [latest()]
                    PORTAL.change(GNOME, "cursor-size", cursor_size(64))
                    wait_for(lambda: latest() == changed, 3)
                    shown.append(latest())
                    if first is None:
                        # Another theme than the test's: whatever it is, not the test's arrow.
                        self.assertTrue(all(cursor is not None and cursor[1:] not in
                                            [(3, 2), (6, 4), (8, 5)] for cursor in shown), shown)
                    else:
                        self.assertEqual(shown, [first, changed])
                finally:
                    PORTAL.settings = {}
                    self.pointer.close()
                    self.pointer = None
                    self.program.stop()
                    self.program = None


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
