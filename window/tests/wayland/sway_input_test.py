"""The program on a headless sway, driven by keys as a user drives it: the same outcomes as on X11.

Usage: sway_input_test.py PROGRAM, on a private session bus with an accessibility bus
(with-a11y-bus.sh), where the screen reader's view of the window reads the outcomes. Each wtype
command brings a virtual keyboard of its own, so between two commands the seat loses its keyboard
and gains it again.
"""
import subprocess
import sys
import time
import unittest

import pyatspi

from compositors import OnSway, Program, wait_for

PROGRAM = sys.argv[1]
APP_ID = "org.veltrum.Veltrum"
SQUARE_880 = "7\t14\t4\t9\n15\t6\t12\t1\n2\t3\t13\t16\n10\t11\t5\t8\n"


class SwayInput(OnSway):
    def setUp(self):
        self.program = Program(PROGRAM, self.sway.env)
        self.start = self.program.find(pyatspi.ROLE_PUSH_BUTTON, "Start")
        self.assertIsNotNone(self.start)
        # The program is on the accessibility bus before sway has mapped its window, and keys
        # typed before sway focuses the window go nowhere.
        self.assertTrue(wait_for(lambda: (self.sway.window(APP_ID) or {}).get("focused"), 10),
                        "sway never focused the window")

    def tearDown(self):
        if self.program.process.poll() is None:
            self.assertEqual(self.program.stop(), "")

    @staticmethod
    def focused(accessible):
        return accessible.getState().contains(pyatspi.STATE_FOCUSED)

    def test_enter_on_the_start_button_runs_the_search(self):
        self.sway.keys("-k", "Return")
        self.assertTrue(self.program.search_ended())

    def test_a_held_alt_left_steps_back_until_it_is_released(self):
        self.sway.keys("-k", "Return")
        self.assertTrue(self.program.search_ended())
        self.assertEqual(self.program.index(), 880)
        # Held for 1.5 s: one step, then the compositor's repeat after its delay.
        self.sway.keys("-M", "alt", "-P", "Left", "-s", "1500", "-p", "Left", "-m", "alt")
        stepped = 880 - self.program.index()
        self.assertGreater(stepped, 5, "the held key did not repeat")
        time.sleep(0.5)
        self.assertEqual(880 - self.program.index(), stepped, "it went on after the release")

    def test_tab_moves_on_with_each_keyboard_the_seat_gains(self):
        grid = self.program.find(pyatspi.ROLE_TABLE)
        # The window is active, and shows its focus, while a keyboard is there. Tab wraps round
        # in a desktop window, so each step moves the focus to the other stop, which its key alone
        # can do: a step that asked for the window's state between two keyboards would pass
        # before its key was typed.
        steps = [(["-k", "Tab"], grid, self.start),
                 (["-k", "Tab"], self.start, grid),
                 (["-M", "shift", "-k", "Tab", "-m", "shift"], grid, self.start)]
        for keys, to, away in steps:
            typing = self.sway.typing(*keys, "-s", "10000")
            try:
                self.assertTrue(wait_for(lambda: self.focused(to) and not self.focused(away), 10),
                                keys)
            finally:
                typing.terminate()  # the keyboard goes with it
                typing.wait()

    def test_a_scale_change_during_a_run_lays_the_window_out_at_the_new_density(self):
        width = self.start.queryComponent().getExtents(pyatspi.WINDOW_COORDS).width
        self.sway.keys("-k", "Return")
        self.sway.command("output", "HEADLESS-1", "scale", "2")
        try:
            self.assertTrue(self.program.search_ended())
            self.assertTrue(wait_for(
                lambda: self.start.queryComponent().getExtents(pyatspi.WINDOW_COORDS).width ==
                2 * width), "the window kept its size at scale 2")
        finally:
            self.sway.command("output", "HEADLESS-1", "scale", "1")
        self.assertTrue(wait_for(
            lambda: self.start.queryComponent().getExtents(pyatspi.WINDOW_COORDS).width == width))

    def pasted(self):
        return subprocess.run(["wl-paste", "--no-newline"], env=self.sway.env,
                              capture_output=True, text=True, timeout=10).stdout

    def test_ctrl_c_copies_what_start_or_the_grid_shows(self):
        self.sway.keys("-k", "Return")
        self.assertTrue(self.program.search_ended())
        cases = [(["-M", "ctrl", "-k", "c", "-m", "ctrl"], SQUARE_880),
                 (["-k", "Tab", "-M", "ctrl", "-k", "c", "-m", "ctrl"], "7\n")]
        for keys, copied in cases:
            subprocess.run(["wl-copy", "other"], env=self.sway.env, check=True)
            self.sway.keys(*keys)
            self.assertEqual(wait_for(lambda: self.pasted() == copied, 5) and self.pasted(), copied)

    def test_the_compositor_closes_the_window_as_the_user_asks(self):
        self.sway.command("[app_id=org.veltrum.Veltrum]", "kill")
        self.assertEqual(self.program.process.wait(timeout=10), 0)
        self.assertEqual(self.program.process.stderr.read().decode(), "")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
