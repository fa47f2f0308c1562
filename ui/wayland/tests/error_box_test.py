"""The error box of an exception that escapes, on real compositors: on weston at scale 1 and 2,
and on KWin at 1.5 (a fractional scale, told only once the box is configured), the same pixels
as the X11 box at the matching density; on sway a toplevel titled with the program's title, of the
X11 box's size, that a key other than Enter, Space or Escape leaves up and each of those keys,
a click on OK or the close request dismisses; a press on OK released beside it does not.

Usage: error_box_test.py PROBE SOCKET, with DISPLAY naming the tests' virtual X server. PROBE
shows a window whose timer handler throws, prints "dismissed" once the box is gone and ends.
"""
import json
import os
import re
import subprocess
import sys
import time
import unittest

from compositors import KWin, Sway, Weston, read_ppm, wait_for
from virtual_pointer import VirtualPointer

PROBE = sys.argv[1]
SOCKET = sys.argv[2]
TITLE = os.path.basename(PROBE)
MESSAGE = "Not enough memory to keep the squares.\nQuit a program, then try again."
RIM = (160, 16, 16)  # the stop icon's rim, whose bounding box is the icon
ICON_MARGIN = 12  # the icon's distance from the box's top left at 96 dpi
OK_FROM_BOTTOM_RIGHT = (12 + 75 // 2, 12 + 23 // 2)  # the OK button's centre at 96 dpi
OUTPUT = (640, 480)  # the pixels of the tests' sway output


class Probe:
    def __init__(self, env):
        self.process = subprocess.Popen([PROBE, MESSAGE], env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)

    def running(self):
        return self.process.poll() is None

    def end(self, timeout=10):
        """(status, output, errors) once the probe has ended, or killed after timeout."""
        try:
            output, errors = self.process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            output, errors = self.process.communicate()
        return self.process.returncode, output.decode(), errors.decode()


def crop(image, left, top, width, height):
    _, _, rows = image
    return [row[left:left + width] for row in rows[top:top + height]]


def icon_at(image):
    """The top left of the box's icon, from its rim, or None while no box is painted."""
    _, _, rows = image
    found = [(x, y) for y, row in enumerate(rows) for x, pixel in enumerate(row) if pixel == RIM]
    if not found:
        return None
    return min(x for x, _ in found), min(y for _, y in found)


def painted_box(screenshot):
    """A screenshot that shows the box painted, taken as soon as there is one."""
    image = wait_for(lambda: (lambda shot: shot if icon_at(shot) else None)(screenshot()), 30)
    assert image, "no error box on the screen"
    return image


def box_on(image, size, scale):
    """The box's client area, found from its icon, of the given size."""
    left, top = icon_at(image)
    margin = round(ICON_MARGIN * scale)
    return crop(image, left - margin, top - margin, *size)


def x11_box(dpi):
    """The X11 box's client area at dpi, read from the virtual X server's root window."""
    subprocess.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                    f"Xft.dpi:\t{dpi}\n"], check=True)
    probe = Probe(dict(os.environ, VELTRUM_BACKEND="x11"))
    try:
        image = painted_box(lambda: read_ppm(subprocess.run(
            ["import", "-window", "root", "-depth", "8", "ppm:-"], check=True,
            capture_output=True).stdout))
        info = subprocess.run(["xwininfo", "-name", TITLE], capture_output=True,
                              text=True).stdout
        field = lambda name: int(re.search(rf"{name}:\s+(-?\d+)", info).group(1))
    finally:
        probe.process.kill()
        probe.end()
        subprocess.run(["xprop", "-root", "-remove", "RESOURCE_MANAGER"], check=True)
    return crop(image, field("Absolute upper-left X"), field("Absolute upper-left Y"),
                field("Width"), field("Height"))


class BoxPixels(unittest.TestCase):
    def check_scale(self, scale, compositor):
        expected = x11_box(round(96 * scale))
        size = (len(expected[0]), len(expected))
        if scale == int(scale):
            self.assertEqual([size[0] % scale, size[1] % scale], [0, 0])
        try:
            probe = Probe(compositor.env)
            shown = box_on(painted_box(compositor.screenshot), size, scale)
            self.assertTrue(probe.running(), "the probe ended with the box up")
            probe.process.terminate()
            self.assertEqual(probe.end()[2], "")
        finally:
            compositor.stop()
        for y, (row, want) in enumerate(zip(shown, expected)):
            x = next((x for x in range(len(want)) if row[x] != want[x]), None)
            self.assertIsNone(x, f"at scale {scale}, pixel ({x}, {y}) of the box is "
                              f"{row[x or 0]} on Wayland and {want[x or 0]} on X11")
        self.assertEqual(len(shown), len(expected))

    def test_weston_at_scale_1_shows_the_box_at_96_dpi(self):
        self.check_scale(1, Weston(SOCKET, 1, 800, 600))

    def test_weston_at_scale_2_shows_the_box_at_192_dpi(self):
        self.check_scale(2, Weston(SOCKET, 2, 800, 600))

    def test_kwin_at_1_5_shows_the_box_at_144_dpi(self):
        self.check_scale(1.5, KWin(SOCKET, 1.5))


def find_view(tree, title):
    if tree.get("name") == title and tree.get("app_id") is not None:
        return tree
    for child in tree.get("nodes", []) + tree.get("floating_nodes", []):
        found = find_view(child, title)
        if found:
            return found
    return None


class SwayDismissal(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        expected = x11_box(96)
        cls.x11_size = [len(expected[0]), len(expected)]

    def setUp(self):
        self.sway = Sway()
        self.addCleanup(self.sway.stop)

    def tree(self):
        return json.loads(subprocess.run(["swaymsg", "-t", "get_tree"], env=self.sway.env,
                                         check=True, capture_output=True, text=True).stdout)

    def view(self):
        return find_view(self.tree(), TITLE)

    def check_dismissed_by(self, dismiss):
        probe = Probe(self.sway.env)
        view = wait_for(self.view, 10)
        self.assertIsNotNone(view, "the box did not show")
        rect = view["window_rect"]
        self.assertEqual([rect["width"], rect["height"]], self.x11_size)
        # The program's app id, by which the desktop shows its icon beside the box.
        self.assertEqual(view["app_id"], find_view(self.tree(), "Owner")["app_id"])
        self.sway.keys("-k", "Tab")
        time.sleep(0.5)
        self.assertTrue(probe.running(), "a key other than Enter, Space or Escape ended the box")
        dismiss(probe)
        self.assertEqual(probe.end(), (0, "dismissed\n", ""))

    def test_enter_space_and_escape_dismiss_the_box(self):
        for key in ["Return", "space", "Escape"]:
            with self.subTest(key=key):
                self.check_dismissed_by(lambda probe: self.sway.keys("-k", key))

    def test_the_close_request_dismisses_the_box(self):
        self.check_dismissed_by(
            lambda probe: self.sway.command(f'[title="^{TITLE}$"]', "kill"))

    def test_a_click_on_ok_dismisses_the_box_and_a_press_released_beside_it_does_not(self):
        # The pointer comes first: the program takes the seat's pointer when the seat has one.
        pointer = VirtualPointer(self.sway.wayland_socket(), OUTPUT)
        self.addCleanup(pointer.close)

        def ok_centre():
            view = self.view()
            if view is None or view["border"] == "none":  # not yet drawn by sway
                return None
            width, height = self.x11_size
            return (view["rect"]["x"] + view["window_rect"]["x"] + width - OK_FROM_BOTTOM_RIGHT[0],
                    view["rect"]["y"] + view["window_rect"]["y"] + height - OK_FROM_BOTTOM_RIGHT[1])

        def press_beside_then_click(probe):
            x, y = wait_for(ok_centre, 10)
            pointer.move_to(x, y)
            pointer.press()
            pointer.move_to(x, y + 40)  # below the box, the button still held
            pointer.release()
            time.sleep(0.5)
            self.assertTrue(probe.running(), "a press on OK released beside it ended the box")
            pointer.click(x, y)

        self.check_dismissed_by(press_beside_then_click)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
