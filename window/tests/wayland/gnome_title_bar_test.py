"""The window's own title bar on GNOME Shell, which draws none: beside a GTK 4 window's header
bar on the same desktop, in the light and the dark style that GNOME's settings portal gives
(changed live with gsettings); dragged by touch and by the pointer, closed by a tap, its window
menu opened by a long touch; and the cursor over the window at the size GNOME's settings say.
Run by gnome_test.py.
"""
import re
import subprocess
import tempfile
import time
from pathlib import Path

from compositors import client_box, wait_for
from cursor_theme import cursors_shown
from gnome_shell import OnGnome

TITLE_BAR_HEIGHT = 37  # at scale 1, its line below included
GRID = (70, 90)  # a place of the grid in the client area
TITLE = (20, -18)  # a place of the title bar in the client area's coordinates, on no button
CLOSE = (158 - 6 - 12, -18)  # the close button's centre, the client area 158 pixels wide
GTK_CONTENT = {"light": (246, 245, 244), "dark": (53, 53, 53)}  # Adwaita's window background
# A GTK 4 window as small as the program's, titled so that it is found by its background.
GTK_WINDOW = """
import gi
gi.require_version("Gtk", "4.0")
from gi.repository import Gtk
app = Gtk.Application(application_id="org.veltrum.tests.Gtk")
def show(app):
    window = Gtk.ApplicationWindow(application=app, title="GTK 4")
    window.set_default_size(158, 120)
    window.set_resizable(False)
    window.present()
app.connect("activate", show)
app.run()
"""


def header_bar(image, content_top, column):
    """(height, middle colour) of the bar right above content_top in a column: its line right
    above the content, then the rows above that up to the window's edge, where the colour changes
    by more than a gradient's step."""
    rows = image[2]
    top = content_top - 2
    while top > 0 and max(abs(a - b) for a, b in zip(rows[top - 1][column],
                                                      rows[top][column])) <= 16:
        top -= 1
    height = content_top - top
    return height, rows[top + height // 2][column]


def gtk_window_box(image, style):
    """(left, top) of the GTK window's content, if it shows: the top of a column of Adwaita's
    background 60 rows long (the program's title bar, flat in that colour while the window is
    inactive, is shorter)."""
    _, _, rows = image
    colour = GTK_CONTENT[style]
    for y in range(len(rows) - 60):
        if rows[y].count(colour) < 100:
            continue
        x = rows[y].index(colour) + 20
        if all(rows[y + dy][x] == colour for dy in range(60)):
            return x - 20, y
    return None


class GnomeTitleBar(OnGnome):
    def tearDown(self):
        self.shell.gsettings("reset", "org.gnome.desktop.interface", "color-scheme")
        super().tearDown()

    def our_bar(self):
        image = self.shell.screenshot()
        _, top, _, _ = client_box(image)
        return header_bar(image, top, self.origin[0] + TITLE[0])

    def test_the_bar_is_gtks_header_bar_in_height_and_colour_light_and_dark_and_follows_live(self):
        self.open()
        for style in ("light", "dark"):
            with self.subTest(style=style):
                self.shell.gsettings("set", "org.gnome.desktop.interface", "color-scheme",
                                     "prefer-dark" if style == "dark" else "default")
                # GTK 4 itself follows GTK_THEME, not the portal.
                gtk = subprocess.Popen(
                    ["/usr/bin/python3", "-c", GTK_WINDOW],
                    env=dict(self.shell.env, GDK_BACKEND="wayland",
                             GTK_THEME="Adwaita:dark" if style == "dark" else "Adwaita"),
                    stderr=subprocess.DEVNULL)
                try:
                    def gtk_bar():
                        image = self.shell.screenshot()
                        box = gtk_window_box(image, style)
                        # Its content may show a frame before its header bar does.
                        bar = box and header_bar(image, box[1], box[0] + 20)
                        return bar if bar and bar[0] > TITLE_BAR_HEIGHT // 2 else None

                    theirs = wait_for(gtk_bar, 10)
                    self.assertTrue(theirs, "the GTK window did not show its header bar")
                finally:
                    gtk.terminate()
                    gtk.wait()
                dark = style == "dark"
                wait_for(lambda: (max(self.our_bar()[1]) < 128) == dark, 5)
                ours = self.our_bar()
                self.assertAlmostEqual(ours[0], TITLE_BAR_HEIGHT, delta=1)
                self.assertAlmostEqual(ours[0], theirs[0], delta=2, msg=f"{ours} {theirs}")
                for a, b in zip(ours[1], theirs[1]):
                    self.assertAlmostEqual(a, b, delta=12, msg=f"{ours} {theirs}")

    def drag(self, down, move, up, to):
        """Drags the title bar from TITLE by to pixels; returns where the client area went."""
        start = self.at(TITLE)
        down(*start)
        for step in range(1, 6):
            move(start[0] + to[0] * step // 5, start[1] + to[1] * step // 5)
            time.sleep(0.05)
        up()
        expected = (self.origin[0] + to[0], self.origin[1] + to[1])

        def near():
            shown = client_box(self.shell.screenshot())[:2]
            return max(abs(a - b) for a, b in zip(shown, expected)) <= 2 and shown

        # mutter lets the window go a pixel short of the finger now and then.
        return wait_for(near, 5) or client_box(self.shell.screenshot())[:2], expected

    def test_dragging_the_title_bar_by_touch_and_by_the_pointer_moves_the_window(self):
        self.open()
        shown, expected = self.drag(self.shell.touch_down, self.shell.touch_motion,
                                    self.shell.touch_up, (60, 40))
        self.assertLessEqual(max(abs(a - b) for a, b in zip(shown, expected)), 2,
                             f"the touch moved the window to {shown}, not {expected}")
        self.origin = shown

        def press(x, y):
            self.shell.move_pointer(x, y)
            self.shell.button(True)

        shown, expected = self.drag(press, self.shell.move_pointer,
                                    lambda: self.shell.button(False), (-50, 30))
        self.assertLessEqual(max(abs(a - b) for a, b in zip(shown, expected)), 2,
                             f"the pointer moved the window to {shown}, not {expected}")
        self.assertIsNone(self.program.process.poll())

    def test_a_tap_on_the_close_button_ends_the_program_with_status_0(self):
        self.open()
        self.shell.tap(*self.at(CLOSE))
        self.assertEqual(self.program.process.wait(timeout=10), 0)

    def test_a_long_touch_on_the_title_opens_the_window_menu_and_a_short_one_does_not(self):
        with tempfile.NamedTemporaryFile() as log:
            self.open(log, WAYLAND_DEBUG="1")

            def menus():
                return len(re.findall(r"xdg_toplevel@\d+\.show_window_menu\(",
                                      Path(log.name).read_text()))

            self.shell.tap(*self.at(TITLE))
            wait_for(lambda: False, 1)
            self.assertEqual(menus(), 0, "a tap opened the window menu")
            self.shell.touch_down(*self.at(TITLE))
            wait_for(lambda: False, 0.8)
            self.shell.touch_up()
            self.assertTrue(wait_for(lambda: menus() == 1, 5), "no window menu")
            self.shell.key(0xFF1B)  # Escape closes mutter's menu
            self.program.stop()
            self.program = None

    def test_the_cursor_is_gnomes_size_where_xcursor_size_is_unset(self):
        self.shell.gsettings("set", "org.gnome.desktop.interface", "cursor-size", "48")
        try:
            with tempfile.NamedTemporaryFile() as log:
                # Empty, the variables count as unset.
                self.open(log, WAYLAND_DEBUG="1", XCURSOR_SIZE="", XCURSOR_THEME="")
                grid = self.at(GRID)
                self.shell.move_pointer(*grid)
                self.shell.move_pointer(grid[0] + 2, grid[1] + 2)

                def width():
                    shown = cursors_shown(Path(log.name).read_text())
                    return shown[-1][0] if shown else None

                self.assertEqual(wait_for(lambda: width() == 48, 5) and width(), 48)
                self.shell.gsettings("set", "org.gnome.desktop.interface", "cursor-size", "32")
                self.assertEqual(wait_for(lambda: width() == 32, 5) and width(), 32)
        finally:
            self.shell.gsettings("reset", "org.gnome.desktop.interface", "cursor-size")
