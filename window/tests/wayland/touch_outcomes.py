"""The program worked by touch as a user of a touchscreen works it, the same on every compositor
that can inject touches: the outcomes of the pointer's clicks, held arrows and the grid's drag,
through the first finger; further fingers ignored meanwhile; a hold ended by the compositor's
cancel and by the touchscreen leaving the seat. The outcomes come from the screen reader's view
of the window, and the screen's pixels where nothing may change.

A test case that mixes these in gives: open(**environment), which starts the program
(self.program) with its window active and reads where its client area is; at(place), the point of
the screen that shows a place of the client area; self.touch, with tap, touch_down, touch_motion
and touch_up at points of the screen, each finger a slot; screenshot(); self.outside, a point
beside the window; cancel_touches(), which has the compositor cancel the touches it sent the
window; and replace_touchscreen(), which takes the touchscreen off the seat with its fingers and
brings another.
"""
import tempfile
from pathlib import Path

import pyatspi

from compositors import SquareChecks, client_area, wait_for

# Places in the window's client area at scale 1, as the X11 and sway tests click them.
START, LEFT_ARROW, RIGHT_ARROW, GRID = (40, 16), (66, 141), (90, 141), (70, 90)


class TouchOutcomes(SquareChecks):
    def run_search_by_tap(self):
        self.touch.tap(*self.at(START))
        self.assertTrue(self.program.search_ended(), "the tap on Start ran no search")

    def test_a_tap_on_start_runs_the_search(self):
        self.open()
        self.run_search_by_tap()
        self.assertEqual(self.program.index(), 880)

    def test_a_tap_on_an_arrow_steps_one_square(self):
        self.open()
        self.run_search_by_tap()
        self.touch.tap(*self.at(LEFT_ARROW))
        self.assertShows(879, "a tap on the left arrow")
        self.touch.tap(*self.at(LEFT_ARROW))
        self.assertShows(878, "a second tap on the left arrow")
        self.touch.tap(*self.at(RIGHT_ARROW))
        self.assertShows(879, "a tap on the right arrow")
        self.assertEqual(self.index_after(0.3), 879, "a tap stepped twice")

    def test_a_finger_held_on_an_arrow_steps_on_until_it_lifts(self):
        # Lifted where it came down, and lifted after it moved off the window: the lift comes to
        # the window wherever the finger is, and the arrow is no longer held.
        for lifted_outside in (False, True):
            with self.subTest(lifted="outside the window" if lifted_outside else "on the arrow"):
                self.open()
                self.run_search_by_tap()
                self.touch.touch_down(*self.at(LEFT_ARROW))
                self.assertTrue(wait_for(lambda: self.program.index() <= 875, 5),
                                "the held finger did not step on")
                if lifted_outside:
                    self.touch.touch_motion(*self.outside)
                self.touch.touch_up()
                stopped_at = self.index_after(0.5)
                self.assertEqual(self.index_after(0.6), stopped_at, "the arrow is still held")

    def test_further_fingers_are_ignored_while_the_first_is_down(self):
        self.open()
        self.run_search_by_tap()
        self.touch.touch_down(*self.at(LEFT_ARROW), slot=0)
        self.assertTrue(wait_for(lambda: self.program.index() <= 878, 5))
        # A second finger taps the right arrow: it neither steps nor ends the first one's hold.
        self.touch.tap(*self.at(RIGHT_ARROW), slot=1)
        held_at = self.program.index()
        self.assertTrue(wait_for(lambda: self.program.index() < held_at - 2, 5),
                        "the hold ended with the second finger")
        self.touch.touch_up(slot=0)
        stopped_at = self.index_after(0.5)
        self.assertEqual(self.index_after(0.6), stopped_at, "the hold outlived its finger")

    def test_a_cancel_ends_the_hold_and_the_next_tap_steps_once(self):
        self.open()
        self.run_search_by_tap()
        self.touch.touch_down(*self.at(LEFT_ARROW))
        self.assertTrue(wait_for(lambda: self.program.index() <= 878, 5))
        self.cancel_touches()
        stopped_at = self.index_after(0.5)
        self.assertEqual(self.index_after(0.6), stopped_at, "the hold runs on after the cancel")
        self.touch.tap(*self.at(RIGHT_ARROW))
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
                before = client_area(self.screenshot())
                self.touch.touch_down(*self.at(GRID))
                self.touch.touch_motion(*self.at(lifted_at))
                self.touch.touch_up()
                self.assertEqual(self.index_after(1), 0, "the drag pressed Start")
                self.assertTrue(start.getState().contains(pyatspi.STATE_FOCUSED))
                self.assertEqual(client_area(self.screenshot()), before)
                # Touches reach the window meanwhile: the next tap presses Start.
                self.run_search_by_tap()

    # Named to run last of these (tests run in the order of their names): on GNOME the finger
    # of the touchscreen that leaves stays down in mutter's eyes, and counts with later fingers.
    def test_the_seat_losing_its_touchscreen_ends_a_hold_and_a_new_one_taps(self):
        with tempfile.NamedTemporaryFile() as log:
            def touchscreens_taken():
                return Path(log.name).read_text().count("get_touch(")

            self.open(stderr=log, WAYLAND_DEBUG="1")
            self.run_search_by_tap()
            self.touch.touch_down(*self.at(LEFT_ARROW))
            self.assertTrue(wait_for(lambda: self.program.index() <= 877, 5))
            # The touchscreen leaves with the finger down, and the window hears no lift.
            self.replace_touchscreen()
            stopped_at = self.index_after(0.5)
            self.assertEqual(self.index_after(0.6), stopped_at,
                             "the hold runs on without a touchscreen")
            self.assertTrue(wait_for(lambda: touchscreens_taken() == 2, 5),
                            "the program did not take the seat's new touchscreen")
            self.touch.tap(*self.at(RIGHT_ARROW))
            self.assertShows(stopped_at + 1, "a tap on the new touchscreen")
