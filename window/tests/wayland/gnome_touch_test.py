"""The program on GNOME Shell worked by touch as a user of a touchscreen works it: the same
outcomes as the pointer's clicks, held arrows and the grid's drag, through the first finger;
further fingers ignored meanwhile; a hold ended by the shell's cancel and by the touchscreen
leaving the seat. Run by gnome_test.py; the outcomes come from the screen reader's view of the
window, and the screen's pixels where nothing may change.
"""
import tempfile
from pathlib import Path

import pyatspi

from compositors import SquareChecks, client_area, wait_for
from gnome_shell import OnGnome

# Places in the window's client area at scale 1, as the X11 and sway tests click them.
START, LEFT_ARROW, RIGHT_ARROW, GRID = (40, 16), (66, 141), (90, 141), (70, 90)
OUTSIDE = (700, 500)  # a place on the monitor beside the window, in the monitor's pixels


class OnGnomeByTouch(OnGnome, SquareChecks):
    """What the touch tests share."""

    def run_search_by_tap(self):
        self.shell.tap(*self.at(START))
        self.assertTrue(self.program.search_ended(), "the tap on Start ran no search")


class GnomeTouch(OnGnomeByTouch):
    def test_a_tap_on_start_runs_the_search(self):
        self.open()
        self.run_search_by_tap()
        self.assertEqual(self.program.index(), 880)

    def test_a_tap_on_an_arrow_steps_one_square(self):
        self.open()
        self.run_search_by_tap()
        self.shell.tap(*self.at(LEFT_ARROW))
        self.assertShows(879, "a tap on the left arrow")
        self.shell.tap(*self.at(LEFT_ARROW))
        self.assertShows(878, "a second tap on the left arrow")
        self.shell.tap(*self.at(RIGHT_ARROW))
        self.assertShows(879, "a tap on the right arrow")
        self.assertEqual(self.index_after(0.3), 879, "a tap stepped twice")

    def test_a_finger_held_on_an_arrow_steps_on_until_it_lifts(self):
        # Lifted where it came down, and lifted after it moved off the window: the lift comes to
        # the window wherever the finger is, and the arrow is no longer held.
        for lifted_at in (LEFT_ARROW, None):
            with self.subTest(lifted="on the arrow" if lifted_at else "outside the window"):
                self.open()
                self.run_search_by_tap()
                self.shell.touch_down(*self.at(LEFT_ARROW))
                self.assertTrue(wait_for(lambda: self.program.index() <= 875, 5),
                                "the held finger did not step on")
                self.shell.touch_motion(*(self.at(lifted_at) if lifted_at else OUTSIDE))
                self.shell.touch_up()
                stopped_at = self.index_after(0.5)
                # A pointer over the arrow afterwards does not make it step on either.
                self.shell.move_pointer(*self.at(LEFT_ARROW))
                self.assertEqual(self.index_after(0.6), stopped_at, "the arrow is still held")
                self.shell.move_pointer(*self.shell.corner)
                self.assertEqual(self.program.stop(), "")

    def test_further_fingers_are_ignored_while_the_first_is_down(self):
        self.open()
        self.run_search_by_tap()
        self.shell.touch_down(*self.at(LEFT_ARROW), slot=0)
        self.assertTrue(wait_for(lambda: self.program.index() <= 878, 5))
        # A second finger taps the right arrow: it neither steps nor ends the first one's hold.
        self.shell.tap(*self.at(RIGHT_ARROW), slot=1)
        held_at = self.program.index()
        self.assertTrue(wait_for(lambda: self.program.index() < held_at - 2, 5),
                        "the hold ended with the second finger")
        self.shell.touch_up(slot=0)
        stopped_at = self.index_after(0.5)
        self.assertEqual(self.index_after(0.6), stopped_at, "the hold outlived its finger")

    def test_a_cancel_ends_the_hold_and_the_next_tap_steps_once(self):
        self.open()
        self.run_search_by_tap()
        self.shell.touch_down(*self.at(LEFT_ARROW), slot=0)
        self.assertTrue(wait_for(lambda: self.program.index() <= 878, 5))
        # A third finger starts the shell's three-finger gesture, and mutter cancels the touches
        # it had sent to the window: the hold ends there, without a lift.
        for slot in (1, 2):
            self.shell.touch_down(*self.at(self.QUIET_PLACE), slot=slot)
        stopped_at = self.index_after(0.5)
        self.assertEqual(self.index_after(0.6), stopped_at, "the hold runs on after the cancel")
        for slot in (0, 1, 2):
            self.shell.touch_up(slot=slot)
        self.shell.tap(*self.at(RIGHT_ARROW))
        self.assertShows(stopped_at + 1, "a tap after the cancel")

    def test_a_touch_on_the_grid_starts_a_drag_that_changes_nothing(self):
        # A tap, and a finger moved from the grid to Start and lifted there: a drag that no
        # control accepts, which neither selects, focuses nor presses anything, and the window's
        # pixels stay as they were.
        for lifted_at in (GRID, START):
            with self.subTest(lifted_at=lifted_at):
                self.open()
                start = self.program.find(pyatspi.ROLE_PUSH_BUTTON, "Start")
                self.assertTrue(wait_for(lambda: start.getState().contains(pyatspi.STATE_FOCUSED)))
                wait_for(lambda: False, 0.3)  # the active window painted
                before = client_area(self.shell.screenshot())
                self.shell.touch_down(*self.at(GRID))
                self.shell.touch_motion(*self.at(lifted_at))
                self.shell.touch_up()
                self.assertEqual(self.index_after(1), 0, "the drag pressed Start")
                self.assertTrue(start.getState().contains(pyatspi.STATE_FOCUSED))
                self.assertEqual(client_area(self.shell.screenshot()), before)
                # Touches reach the window meanwhile: the next tap presses Start.
                self.run_search_by_tap()


class GnomeTouchscreenGoing(OnGnomeByTouch):
    """Last of the touch tests (the class sorts after GnomeTouch): mutter keeps the finger of a
    touchscreen that went away while it was down, and counts it with the fingers of later
    touchscreens, so that two of them later make the shell's three-finger gesture."""

    def test_a_hold_ends_when_the_seat_loses_its_touchscreen_and_a_new_one_taps(self):
        with tempfile.NamedTemporaryFile() as log:
            def touchscreens_taken():
                return Path(log.name).read_text().count("get_touch(")

            self.open(stderr=log, WAYLAND_DEBUG="1")
            self.run_search_by_tap()
            self.shell.touch_down(*self.at(LEFT_ARROW))
            self.assertTrue(wait_for(lambda: self.program.index() <= 877, 5))
            # The remote desktop ends with the finger down: its touchscreen leaves the seat, and
            # the window hears no lift.
            self.shell.restart_remote_desktop()
            stopped_at = self.index_after(0.5)
            self.assertEqual(self.index_after(0.6), stopped_at,
                             "the hold runs on without a touchscreen")
            self.assertTrue(wait_for(lambda: touchscreens_taken() == 2, 5),
                            "the program did not take the seat's new touchscreen")
            self.shell.tap(*self.at(RIGHT_ARROW))
            self.assertShows(stopped_at + 1, "a tap on the new touchscreen")
