"""The program on GNOME Shell worked by touch (touch_outcomes.py), its touches from mutter's
remote desktop. Run by gnome_test.py.
"""
from compositors import QUIET_PLACE
from gnome_shell import OnGnome
from touch_outcomes import TouchOutcomes


class GnomeTouch(OnGnome, TouchOutcomes):
    outside = (700, 500)  # the monitor beside the window

    def setUp(self):
        super().setUp()
        self.touch = self.shell

    def screenshot(self):
        return self.shell.screenshot()

    def cancel_touches(self):
        # A second and a third finger start the shell's three-finger gesture, and mutter cancels
        # the touches it had sent to the window.
        for slot in (1, 2):
            self.touch.touch_down(*self.at(QUIET_PLACE), slot=slot)
        for slot in (0, 1, 2):
            self.touch.touch_up(slot=slot)

    def replace_touchscreen(self):
        self.shell.restart_remote_desktop()
