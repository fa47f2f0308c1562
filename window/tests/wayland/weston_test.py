"""The window on a real compositor against the same window on X11, pixel for pixel, its own title
bar in the desktop's light or dark style, and the compositor going away under the program.

Usage: weston_test.py PROGRAM SOCKET, on a private session bus with an accessibility bus
(with-a11y-bus.sh) and DISPLAY naming the tests' virtual X server. For each scale, weston runs
headless with its pixman renderer and a private runtime directory; the program on it and the
program on X11 at the matching density each run the search through their Start button (pressed
by a screen reader, since a headless weston has no seat), and the client area in weston's
screenshot must be the X11 window's pixels. weston draws no title bars: the window's own must be
right above the client area, its whole title and only two buttons. Its style comes from a
stand-in settings portal (settings_portal.py) and follows it live. Throughout a run, read in the
program's protocol log, no buffer is drawn into again while weston holds it. The compositor also
goes away under the program, once with the window shown and once during a run.
"""
import re
import signal
import sys
import tempfile
import time
import unittest
from collections import Counter
from pathlib import Path

import pyatspi

from compositors import (CREAM, Program, Weston, client_area, client_box, first_difference,
                         wait_for, x11_window_after_run)
from settings_portal import APPEARANCE, SettingsPortal, color_scheme
from title_bar_pixels import BUTTONS_WIDTH, TITLE_BAR_HEIGHT, ink_columns, symbols, title_width

PROGRAM = sys.argv[1]
SOCKET = sys.argv[2]
PANEL_HEIGHT = 32  # weston's panel along the top of the screen, above every window
PORTAL = None  # the stand-in settings portal, without settings unless a test gives some


# The lines of a client's protocol log (WAYLAND_DEBUG=1) that say where its buffers are.
NEW_BUFFER = re.compile(r"new id wl_buffer@(\d+)")
ATTACH = re.compile(r" -> (wl_surface@\d+)\.attach\((?:wl_buffer@(\d+)|nil)")
COMMIT = re.compile(r" -> (wl_surface@\d+)\.commit\(\)")
RELEASE = re.compile(r"wl_buffer@(\d+)\.release\(\)")


def buffers_attached_while_held(log):
    """The lines of a protocol log where the client attaches a buffer that the compositor still
    holds: one committed to a surface and not released since. The client has drawn into it while
    the compositor may have been reading it."""
    held, attached, found = set(), {}, []
    for line in log.splitlines():
        if match := NEW_BUFFER.search(line):
            held.discard(match[1])  # an id the program takes again for a new buffer
        elif match := ATTACH.search(line):
            surface, buffer = match.groups()
            if buffer in held:
                found.append(line)
            attached[surface] = buffer
        elif match := COMMIT.search(line):
            if buffer := attached.pop(match[1], None):
                held.add(buffer)
        elif match := RELEASE.search(line):
            held.discard(match[1])
    return found


def setUpModule():
    # Before any program asks, so that the desktop's own portal is never started on the bus.
    global PORTAL
    PORTAL = SettingsPortal({})


def title_bar(image, scale):
    """The rows of the title bar right above the client area, its line below left out."""
    left, top, right, _ = client_box(image)
    return [row[left:right + 1] for row in image[2][top - TITLE_BAR_HEIGHT * scale:top - scale]]


def open_with_title_bar_shown(weston, scale):
    """The program on weston, its title bar wholly on the screen. weston places a new window's
    surface, the client area, at random below its panel, so that the title bar above it may lie
    under the panel: then the program is opened again, at the next random place."""
    def bar_top():
        try:
            return (client_box(weston.screenshot())[1] - TITLE_BAR_HEIGHT * scale,)
        except ValueError:  # no window shown yet
            return None

    for _ in range(10):
        program = Program(PROGRAM, weston.env)
        top = wait_for(bar_top, 10)
        if top is not None and top[0] >= PANEL_HEIGHT * scale:
            return program
        program.stop()
    raise AssertionError("weston's panel covered the title bar ten times")


class WestonPixels(unittest.TestCase):
    def check_scale(self, scale):
        expected = x11_window_after_run(PROGRAM, 96 * scale)
        weston = Weston(SOCKET, scale)
        try:
            program = open_with_title_bar_shown(weston, scale)
            self.assertTrue(program.run_search(), "the run on Wayland did not end")
            time.sleep(0.3)
            screenshot = weston.screenshot()
            self.assertEqual(program.stop(), "")
        finally:
            weston.stop()
        self.check_title_bar(title_bar(screenshot, scale), scale)
        shown = client_area(screenshot)
        self.assertEqual((len(shown[0]), len(shown)), (len(expected[0]), len(expected)))
        at = first_difference(shown, expected, scale)
        self.assertIsNone(at, at and f"at scale {scale}, pixel {at} is {shown[at[1]][at[0]]} on "
                          f"Wayland and {expected[at[1]][at[0]]} on X11")

    def check_title_bar(self, band, scale):
        """Mostly one colour, neither weston's patterned desktop nor the form's, light without a
        portal; the title's ink as wide as the font makes "Veltrum" (give or take its hinting:
        a title cut short, as "Ve", is far narrower); two symbols right of it."""
        colours = Counter(pixel for row in band for pixel in row)
        bar, columns = ink_columns(band)
        self.assertGreater(colours[bar], 0.75 * sum(colours.values()),
                           f"at scale {scale}, no title bar above the client area")
        self.assertNotIn(CREAM, colours)
        self.assertTrue(all(c > 192 for c in bar), f"at scale {scale}, the bar is {bar}")
        title_end = len(band[0]) - BUTTONS_WIDTH * scale
        title = [x for x in columns if x < title_end]
        self.assertTrue(title, f"at scale {scale}, the title bar shows no title")
        self.assertAlmostEqual(title[-1] - title[0] + 1, title_width(scale), delta=2 * scale)
        shown = symbols([x for x in columns if x >= title_end])
        self.assertEqual(shown, 2, f"at scale {scale}, {shown} symbols beside the title")

    def test_the_title_bar_follows_the_desktops_style_from_its_settings(self):
        PORTAL.settings = {(APPEARANCE, "color-scheme"): color_scheme(1)}
        weston = Weston(SOCKET, 1)
        try:
            program = open_with_title_bar_shown(weston, 1)

            def bar():
                return ink_columns(title_bar(weston.screenshot(), 1))[0]

            shown = [wait_for(lambda: all(c < 64 for c in bar()), 5) and bar()]
            for scheme in (2, 0, 1):
                PORTAL.change(APPEARANCE, "color-scheme", color_scheme(scheme))
                dark = scheme == 1
                wait_for(lambda: all((c < 64) == dark for c in bar()), 5)
                shown.append(bar())
            self.assertEqual(program.stop(), "")
        finally:
            weston.stop()
            PORTAL.settings = {}
        # Dark, light, no preference (light) and dark again.
        self.assertEqual([all(c < 64 for c in colour) for colour in shown],
                         [True, False, False, True], shown)
        self.assertEqual(shown[1], shown[2])

    def test_scale_1_is_the_window_at_96_dpi(self):
        self.check_scale(1)

    def test_scale_2_is_the_window_at_192_dpi(self):
        self.check_scale(2)

    def test_no_buffer_is_drawn_into_while_weston_holds_it(self):
        # weston's pixman renderer reads a buffer's memory until a newer one replaces it, and
        # only then releases it: the run's frames must take turns between the two buffers.
        weston = Weston(SOCKET, 1)
        with tempfile.NamedTemporaryFile() as log:
            try:
                program = Program(PROGRAM, dict(weston.env, WAYLAND_DEBUG="1"), stderr=log)
                self.assertTrue(program.run_search(), "the run on Wayland did not end")
                program.stop()
            finally:
                weston.stop()
            protocol = Path(log.name).read_text()
        self.assertGreater(len(ATTACH.findall(protocol)), 2, "the log shows no run")
        self.assertEqual(buffers_attached_while_held(protocol)[:3], [])

    def test_the_compositor_going_away_ends_the_program_with_one_line(self):
        weston = Weston(SOCKET, 1)
        try:
            program = Program(PROGRAM, weston.env)
            self.assertIsNotNone(program.app)
            weston.process.kill()
            status = program.process.wait(timeout=10)
        finally:
            weston.stop()
        self.assertEqual(status, 1)
        self.assertEqual(program.process.stderr.read().decode(),
                         "veltrum: lost the connection to the Wayland compositor\n")

    def test_the_compositor_killed_during_a_run_ends_the_program_with_one_line(self):
        # Stopped, the compositor answers nothing: the run draws its squares, then waits for the
        # last one to be on the screen, a round trip (wl_display.sync in the program's protocol
        # log, the only one after start-up), and there the compositor is killed.
        weston = Weston(SOCKET, 1)
        with tempfile.NamedTemporaryFile() as log:
            def syncs():
                return Path(log.name).read_text().count("wl_display@1.sync(")

            try:
                program = Program(PROGRAM, dict(weston.env, WAYLAND_DEBUG="1"), stderr=log)
                start = program.find(pyatspi.ROLE_PUSH_BUTTON, "Start")
                weston.process.send_signal(signal.SIGSTOP)
                before = syncs()
                start.queryAction().doAction(0)
                self.assertTrue(wait_for(lambda: syncs() > before, 10), "the run did not wait")
                weston.process.kill()
                status = program.process.wait(timeout=10)
            finally:
                weston.stop()
            # The protocol log's lines begin with their time in brackets.
            said = [line for line in Path(log.name).read_text().splitlines()
                    if not line.startswith("[")]
        self.assertEqual(status, 1)
        self.assertEqual(said, ["veltrum: lost the connection to the Wayland compositor"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
