"""The program as a screen reader sees it through AT-SPI2, with pyatspi as the screen reader.

Usage: atspi_test.py PROGRAM off|late|on, on a private session bus (a11y-session.sh): "off" and
"late" on a session bus without accessibility (in "late" a screen reader starts after the
program), "on" with an accessibility bus and its registry.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Gio, GLib  # noqa: E402
import pyatspi  # noqa: E402

PROGRAM = sys.argv[1]
MODE = sys.argv[2]

# How long the program waits for the registry's answer to a key before the key goes to the
# window anyway (KeyForwarder::AnswerWaitUs); a key must arrive well within five times that.
KEY_ANSWER_WAIT = 0.2

SQUARE_880 = ["7", "14", "4", "9", "15", "6", "12", "1", "2", "3", "13", "16", "10", "11", "5", "8"]
# The square messages, as screen readers are to say them.
SAID_879 = "Square 879: 7 14 4 9, 1 6 12 15, 16 3 13 2, 10 11 5 8"
SAID_880 = "Square 880: 7 14 4 9, 15 6 12 1, 2 3 13 16, 10 11 5 8"


def pump(seconds=0.0):
    """Dispatches the screen reader's events for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.01)


def wait_for(condition, timeout=20.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        pump()
        value = condition()
        if value:
            return value
        time.sleep(0.02)
    return condition()


def start_program(env=None):
    return subprocess.Popen([PROGRAM], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            env=env if env is not None else os.environ)


def stop_program(process):
    process.terminate()
    _, err = process.communicate(timeout=10)
    return err.decode()


def window_shown():
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    return '"Veltrum"' in tree


@unittest.skipUnless(MODE == "off", "needs a session bus without accessibility")
class WithoutAccessibility(unittest.TestCase):
    def test_starts_silently_without_asking_for_the_accessibility_bus(self):
        process = start_program()
        try:
            self.assertTrue(wait_for(window_shown, 10))
            names = session_bus().call_sync(
                "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "ListNames", None, None, Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
            # Asking whether assistive technology is on must not start the accessibility bus.
            self.assertNotIn("org.a11y.Bus", names)
            self.assertIsNone(process.poll())
        finally:
            self.assertEqual(stop_program(process), "")

    def test_an_accessibility_bus_that_is_not_there_changes_nothing(self):
        env = dict(os.environ, AT_SPI_BUS_ADDRESS="unix:path=/nonexistent/veltrum-a11y")
        process = start_program(env)
        try:
            self.assertTrue(wait_for(window_shown, 10))
            self.assertIsNone(process.poll())
        finally:
            self.assertEqual(stop_program(process), "")


def session_bus():
    return Gio.bus_get_sync(Gio.BusType.SESSION)


class RawAccessibilityBus:
    """A plain D-Bus connection to the accessibility bus, without a client library between."""

    def __enter__(self):
        address = session_bus().call_sync(
            "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None, None,
            Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
        self.bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
            Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        return self

    def __exit__(self, *exception):
        self.bus.close_sync(None)

    def call(self, name, path, interface, method, arguments=None):
        return self.bus.call_sync(name, path, interface, method, arguments, None,
                                  Gio.DBusCallFlags.NONE, 2000, None).unpack()

    def application(self, pid):
        """The (bus name, path) of the process's application root, as the registry lists it."""
        applications = self.call("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                                 "org.a11y.atspi.Accessible", "GetChildren")[0]
        for name, path in applications:
            owner = self.call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                              GLib.Variant("(s)", (name,)))[0]
            if owner == pid:
                return name, path
        return None


def find_application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


@unittest.skipUnless(MODE == "late", "needs a session bus without accessibility")
class ScreenReaderStartedLater(unittest.TestCase):
    """The program is running when assistive technology comes on."""

    def setUp(self):
        self.process = start_program()
        self.launcher = None
        # The bus's socket in a directory of its own, not at the one path per user that another
        # run beside this one would take over.
        self.directory = tempfile.mkdtemp(prefix="veltrum-a11y-")
        self.assertTrue(wait_for(window_shown, 10))

    def tearDown(self):
        self.assertEqual(stop_program(self.process), "")
        if self.launcher is not None:
            self.launcher.terminate()
            self.launcher.wait(10)
            wait_for(lambda: not self.bus_running(), 10)
        shutil.rmtree(self.directory, ignore_errors=True)

    def start_bus(self, *arguments):
        self.launcher = subprocess.Popen(
            ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately", *arguments],
            env=dict(os.environ, XDG_RUNTIME_DIR=self.directory, XDG_CACHE_HOME=self.directory))
        self.assertTrue(wait_for(self.bus_running, 10))

    @staticmethod
    def bus_running():
        return session_bus().call_sync(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)), None,
            Gio.DBusCallFlags.NONE, -1, None).unpack()[0]

    def frame_name(self):
        """The program's frame as the registry lists it, read over plain D-Bus: a client
        library keeps its first accessibility bus, and every test here starts a new one."""
        with RawAccessibilityBus() as bus:
            application = bus.application(self.process.pid)
            if application is None:
                return None
            frame = bus.call(*application, "org.a11y.atspi.Accessible", "GetChildAtIndex",
                             GLib.Variant("(i)", (0,)))[0]
            if frame[1] == "/org/a11y/atspi/null":
                return None  # registered, no window published yet
            return bus.call(*frame, "org.freedesktop.DBus.Properties", "Get",
                            GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name")))[0]

    def assert_found(self):
        self.assertEqual(wait_for(self.frame_name, 10), "Veltrum")

    def test_a_screen_reader_switched_on_finds_the_program(self):
        self.start_bus()
        time.sleep(0.3)
        self.assertIsNone(self.frame_name())  # nothing listens yet
        # What a screen reader does when it starts.
        session_bus().call_sync(
            "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
            GLib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled",
                                   GLib.Variant("b", True))),
            None, Gio.DBusCallFlags.NONE, -1, None)
        self.assert_found()

    def test_an_accessibility_bus_started_with_assistive_technology_on_finds_the_program(self):
        self.start_bus("--a11y=1")
        self.assert_found()


class ProgramUnderScreenReader(unittest.TestCase):
    """The program started on the accessibility bus, and what a screen reader reads of it."""

    def setUp(self):
        self.process = start_program()
        self.app = wait_for(self.find_application)
        self.assertIsNotNone(self.app, "the program did not appear on the accessibility bus")
        self.frame = wait_for(lambda: self.app.childCount > 0 and self.app[0])
        self.events = []
        self.listener = lambda event: self.events.append(
            (event.type, event.source.name if event.source else None, event.any_data))
        pyatspi.Registry.registerEventListener(
            self.listener, "object:text-changed:insert", "object:property-change:accessible-name",
            "object:property-change:accessible-value")

    def tearDown(self):
        pyatspi.Registry.deregisterEventListener(
            self.listener, "object:text-changed:insert", "object:property-change:accessible-name",
            "object:property-change:accessible-value")
        self.assertEqual(stop_program(self.process), "")

    def find_application(self):
        return find_application(self.process.pid)

    def find(self, role, name=None):
        return pyatspi.findDescendant(
            self.frame, lambda a: a.getRole() == role and (name is None or a.name == name))

    def labels(self):
        found = pyatspi.findAllDescendants(self.frame, lambda a: a.getRole() == pyatspi.ROLE_LABEL)
        return sorted(label.queryText().getText(0, -1) for label in found)

    def cells(self):
        table = self.find(pyatspi.ROLE_TABLE).queryTable()
        return [table.getAccessibleAt(row, column).queryText().getText(0, -1)
                for row in range(4) for column in range(4)]

    def index_line(self):
        return next(text for text in self.labels() if text.startswith("N="))

    def press_start(self):
        button = self.find(pyatspi.ROLE_PUSH_BUTTON, "Start").queryAction()
        self.assertEqual(button.getName(0), "click")
        self.assertTrue(button.doAction(0))
        self.assertTrue(wait_for(lambda: "Found 880 magic squares" in self.labels()))


@unittest.skipUnless(MODE == "on", "needs the accessibility bus")
class ScreenReader(ProgramUnderScreenReader):
    def test_lists_the_window_and_its_controls(self):
        self.assertEqual(self.app.name, "veltrum")
        # The class library is the program's own, of the version that --version tells.
        version = subprocess.run([PROGRAM, "--version"], capture_output=True, text=True).stdout
        self.assertEqual(f"{self.app.toolkitName} {self.app.toolkitVersion}\n", version)
        self.assertEqual(self.frame.getRole(), pyatspi.ROLE_FRAME)
        self.assertEqual(self.frame.name, "Veltrum")
        button = self.find(pyatspi.ROLE_PUSH_BUTTON, "Start")
        self.assertIsNotNone(button)
        self.assertTrue(button.getState().contains(pyatspi.STATE_FOCUSABLE))
        self.assertEqual(self.labels(), ["Elapsed time", "Found", "N="])
        table = self.find(pyatspi.ROLE_TABLE).queryTable()
        self.assertEqual((table.nRows, table.nColumns), (4, 4))
        self.assertEqual(self.cells(), [""] * 16)
        self.assertEqual(table.getAccessibleAt(2, 3).getRole(), pyatspi.ROLE_TABLE_CELL)
        spin = self.find(pyatspi.ROLE_SPIN_BUTTON).queryValue()
        self.assertEqual((spin.currentValue, spin.minimumValue, spin.maximumValue), (0, 0, 879))

        # Where things are: the button's size, and the control under its centre on the screen.
        x, y, width, height = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.assertEqual((width, height), (57, 18))
        under = self.frame.queryComponent().getAccessibleAtPoint(
            x + width // 2, y + height // 2, pyatspi.DESKTOP_COORDS)
        self.assertEqual(under.name, "Start")

    def test_the_cache_lists_every_object_at_once(self):
        with RawAccessibilityBus() as bus:
            name, root = bus.application(self.process.pid)
            items = bus.call(name, "/org/a11y/atspi/cache", "org.a11y.atspi.Cache", "GetItems")[0]
        # The root, the frame, six controls on it, the status bar that groups two of them, the
        # index line on the panel, sixteen cells.
        self.assertEqual(len(items), 1 + 1 + 6 + 1 + 1 + 16)
        by_path = {item[0][1]: item for item in items}
        self.assertEqual(by_path[root][7], int(pyatspi.ROLE_APPLICATION))
        (button,) = [item for item in items if item[6] == "Start"]
        _, application, parent, index, children, interfaces, _, role, _, states = button
        self.assertEqual(application, (name, root))
        self.assertEqual(by_path[parent[1]][6], "Veltrum")  # on the frame
        self.assertEqual((index, children, role), (0, 0, int(pyatspi.ROLE_PUSH_BUTTON)))
        self.assertIn("org.a11y.atspi.Action", interfaces)
        self.assertTrue(states[0] & (1 << int(pyatspi.STATE_FOCUSABLE)))
        cells = [item for item in items if item[7] == int(pyatspi.ROLE_TABLE_CELL)]
        self.assertEqual(len(cells), 16)
        self.assertEqual(sorted(cell[3] for cell in cells), list(range(16)))

    def test_start_runs_the_search_and_announces_its_end(self):
        self.press_start()
        self.assertIn("N= 880", self.labels())
        self.assertEqual(self.cells(), SQUARE_880)
        self.assertEqual(self.find(pyatspi.ROLE_SPIN_BUTTON).queryValue().currentValue, 879)
        # The status line's new text arrives as events; it is no live region, since the result
        # is said as a message of its own.
        found = self.find(pyatspi.ROLE_LABEL, "Found 880 magic squares")
        self.assertNotIn("container-live:polite", found.getAttributes())
        self.assertTrue(wait_for(lambda: (
            "object:text-changed:insert", "Found 880 magic squares", "Found 880 magic squares")
            in self.events, 5))
        self.assertTrue(any(kind == "object:property-change:accessible-value"
                            for kind, _, _ in self.events))

    def test_the_table_gives_each_cell_s_index_and_each_index_s_cell(self):
        # As a screen reader walks a table: from a row and column to the cell's index among the
        # table's children and back, off the diagonal (where a row and a column swapped would
        # show) and beyond the first row and column.
        self.press_start()
        table_object = self.find(pyatspi.ROLE_TABLE)
        table = table_object.queryTable()
        for row, column in ((0, 1), (1, 0), (1, 2), (3, 0), (2, 3), (3, 3)):
            with self.subTest(row=row, column=column):
                index = table.getIndexAt(row, column)
                cell = table_object.getChildAtIndex(index)
                self.assertEqual(cell.getIndexInParent(), index)
                self.assertEqual(cell.queryText().getText(0, -1), SQUARE_880[4 * row + column])
                self.assertEqual((table.getRowAtIndex(index), table.getColumnAtIndex(index)),
                                 (row, column))
                self.assertEqual(tuple(table.getRowColumnExtentsAtIndex(index))[:5],
                                 (True, row, column, 1, 1))
        # Beyond the table there is neither.
        self.assertEqual((table.getIndexAt(4, 0), table.getIndexAt(0, -1)), (-1, -1))
        self.assertEqual((table.getRowAtIndex(16), table.getColumnAtIndex(-1)), (-1, -1))
        self.assertFalse(tuple(table.getRowColumnExtentsAtIndex(16))[0])

    def test_the_arrows_step_through_the_squares(self):
        spin_object = self.find(pyatspi.ROLE_SPIN_BUTTON)
        spin, actions = spin_object.queryValue(), spin_object.queryAction()
        self.assertEqual([actions.getName(i) for i in range(actions.nActions)],
                         ["decrement", "increment", "first", "last"])
        # Before any run the left arrow at 0 does nothing.
        actions.doAction(0)
        pump(0.2)
        self.assertEqual(self.index_line(), "N=")

        self.press_start()
        actions.doAction(0)
        self.assertTrue(wait_for(lambda: self.index_line() == "N= 879"))
        self.assertEqual(spin.currentValue, 878)
        self.assertNotEqual(self.cells(), SQUARE_880)
        actions.doAction(1)
        self.assertTrue(wait_for(lambda: self.index_line() == "N= 880"))
        self.assertEqual(self.cells(), SQUARE_880)

        spin.currentValue = 100
        self.assertTrue(wait_for(lambda: self.index_line() == "N= 101"))
        self.assertEqual(spin.currentValue, 100)
        spin.currentValue = 5000  # beyond the range: rests at the last square
        self.assertTrue(wait_for(lambda: self.index_line() == "N= 880"))
        self.assertEqual(spin.currentValue, 879)

        actions.doAction(2)  # the first square
        self.assertTrue(wait_for(lambda: self.index_line() == "N= 1"))
        self.assertEqual(spin.currentValue, 0)
        actions.doAction(3)  # the last
        self.assertTrue(wait_for(lambda: self.index_line() == "N= 880"))
        self.assertEqual(self.cells(), SQUARE_880)

    def test_names_the_status_bar_the_grid_and_the_arrows(self):
        bar = self.find(pyatspi.ROLE_STATUS_BAR)
        self.assertEqual([child.name for child in bar], ["Found", "Elapsed time"])
        self.assertEqual([child.getRole() for child in bar], [pyatspi.ROLE_LABEL] * 2)
        table = self.find(pyatspi.ROLE_TABLE)
        spin = self.find(pyatspi.ROLE_SPIN_BUTTON)
        self.assertEqual((table.name, spin.name), ("N=", "Square"))
        # The panel's caption lies under the grid: no sighted user sees it, nobody hears it.
        self.assertIsNone(pyatspi.findDescendant(self.frame, lambda a: "Panel1" in a.name))
        actions = spin.queryAction()
        self.assertEqual([actions.getKeyBinding(i) for i in range(actions.nActions)],
                         [";;<Alt>Left", ";;<Alt>Right", ";;<Alt>Home", ";;<Alt>End"])
        # The grid's one action is its copy, with its key.
        copy = table.queryAction()
        self.assertEqual([(copy.getName(i), copy.getKeyBinding(i)) for i in range(copy.nActions)],
                         [("copy", ";;<Control>c")])

        self.press_start()
        self.assertEqual([child.name for child in bar][0], "Found 880 magic squares")
        self.assertTrue(wait_for(lambda: table.name == "N= 880"))
        # Spoken as the index line shows it; read as a number, still the position.
        self.assertEqual(spin.getAttributes(), ["valuetext:880"])
        self.assertEqual((spin.queryValue().currentValue, spin.queryValue().maximumValue),
                         (879, 879))

    def test_each_message_is_one_announcement_where_one_is_heard_else_one_notification(self):
        """The end of a run and a step of the arrows: an announcement while a listener has
        registered for announcements, else a notification shown in the status bar; never both,
        and the program follows a screen reader that starts or stops listening."""
        shown, heard, sent = [], [], []

        def on_showing(event):
            if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
                shown.append((event.source.name, event.source.parent.getRole()))

        def on_announcement(event):
            heard.append(event.any_data)

        spin = self.find(pyatspi.ROLE_SPIN_BUTTON).queryAction()
        pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
        # Every announcement sent, seen on the bus itself: a match rule tells the registry
        # nothing, so the program still knows no listener for announcements.
        with RawAccessibilityBus() as bus:
            bus.bus.signal_subscribe(
                None, "org.a11y.atspi.Event.Object", "Announcement", None, None,
                Gio.DBusSignalFlags.NONE, lambda *signal: sent.append(signal[5].unpack()[3]))
            try:
                # Nobody listens for announcements: notifications.
                self.press_start()
                self.assertTrue(wait_for(lambda: shown, 5))
                spin.doAction(0)
                self.assertTrue(wait_for(lambda: len(shown) == 2, 5))
                pump(1.0)
                self.assertEqual(len(shown), 2, shown)
                self.assertRegex(shown[0][0],
                                 r"^Found 880 magic squares, Elapsed time +[0-9.]+ sec$")
                self.assertEqual(shown[1][0], SAID_879)
                self.assertEqual({role for _, role in shown}, {pyatspi.ROLE_STATUS_BAR})
                self.assertEqual(sent, [])

                # A screen reader starts listening for announcements: announcements only.
                pyatspi.Registry.registerEventListener(on_announcement, "object:announcement")
                pump(1.0)
                spin.doAction(1)
                self.assertTrue(wait_for(lambda: heard, 5))
                self.press_start()
                self.assertTrue(wait_for(lambda: len(heard) == 2, 5))
                pump(1.0)
                self.assertEqual(heard[0], SAID_880)
                self.assertRegex(heard[1], r"^Found 880 magic squares, Elapsed time")
                self.assertEqual(sent, heard)
                self.assertEqual(len(shown), 2, shown)

                # And stops: notifications again.
                pyatspi.Registry.deregisterEventListener(on_announcement, "object:announcement")
                pump(1.0)
                spin.doAction(0)
                self.assertTrue(wait_for(lambda: len(shown) == 3, 5))
                pump(1.0)
                self.assertEqual(shown[2][0], SAID_879)
                self.assertEqual(len(sent), 2)
            finally:
                pyatspi.Registry.deregisterEventListener(on_showing,
                                                         "object:state-changed:showing")


def press_keys(*keys):
    """Presses keys with xdotool in the window that has the focus, answering the screen reader's
    calls meanwhile: the program hands each key to the registry, which asks the listeners here."""
    xdotool = subprocess.Popen(["xdotool", "key", "--delay", "50", *keys])
    while xdotool.poll() is None:
        pump(0.02)


@unittest.skipUnless(MODE == "on", "needs the accessibility bus")
class ScreenReaderKeys(ProgramUnderScreenReader):
    """Keys pressed on the keyboard, which the screen reader hears before the program."""

    def setUp(self):
        super().setUp()
        self.heard = []
        subprocess.run(["xdotool", "search", "--sync", "--name", "^Veltrum$", "windowfocus",
                        "--sync"], check=True, timeout=10, capture_output=True)
        self.assertTrue(wait_for(lambda: self.frame.getState().contains(pyatspi.STATE_ACTIVE)))

    def listen(self, consume):
        def listener(event):
            self.heard.append((event.type, event.id, event.hw_code, event.event_string))
            return consume
        self.listener_keys = listener
        pyatspi.Registry.registerKeystrokeListener(
            listener, mask=list(pyatspi.allModifiers()),
            kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT),
            synchronous=True, preemptive=True)

    def stop_listening(self):
        pyatspi.Registry.deregisterKeystrokeListener(
            self.listener_keys, mask=list(pyatspi.allModifiers()),
            kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT))

    def focused(self):
        found = pyatspi.findDescendant(
            self.frame, lambda a: a.getState().contains(pyatspi.STATE_FOCUSED) and
            a.getRole() != pyatspi.ROLE_TABLE_CELL)
        return found.getRole() if found else None

    def test_a_key_the_screen_reader_consumes_never_reaches_the_program(self):
        self.listen(consume=True)
        try:
            press_keys("KP_Enter")  # a screen reader's own key, on the Start button
            pump(1.0)
        finally:
            self.stop_listening()
        presses = [key for key in self.heard if key[0] == pyatspi.KEY_PRESSED_EVENT]
        self.assertEqual(len(presses), 1, self.heard)
        _, keysym, keycode, text = presses[0]
        self.assertEqual((keysym, text), (0xff8d, "KP_Enter"))
        self.assertGreater(keycode, 0)
        self.assertEqual(len(self.heard), 2)  # and its release
        self.assertEqual(self.index_line(), "N=")  # no search ran
        self.assertIn("Found", self.labels())

    def test_a_key_the_screen_reader_lets_pass_reaches_the_program(self):
        self.listen(consume=False)
        try:
            press_keys("KP_Enter")
            self.assertTrue(wait_for(lambda: "Found 880 magic squares" in self.labels()))
        finally:
            self.stop_listening()
        self.assertIn((pyatspi.KEY_PRESSED_EVENT, 0xff8d), [key[:2] for key in self.heard])

    def test_alt_and_the_arrows_step_the_browser_wherever_the_focus_is(self):
        self.press_start()
        self.assertEqual(self.focused(), pyatspi.ROLE_PUSH_BUTTON)
        press_keys("alt+Left")
        self.assertTrue(wait_for(lambda: self.index_line() == "N= 879"))
        press_keys("alt+Left", "alt+Left")
        self.assertTrue(wait_for(lambda: self.index_line() == "N= 877"))
        press_keys("Tab")
        self.assertTrue(wait_for(lambda: self.focused() == pyatspi.ROLE_TABLE))
        table = self.find(pyatspi.ROLE_TABLE)
        press_keys("alt+Right")
        self.assertTrue(wait_for(lambda: self.index_line() == "N= 878"))
        self.assertEqual(table.name, "N= 878")
        # The grid keeps its current cell: Alt+Right is the browser's, Right alone the grid's.
        cell = table.queryTable()
        self.assertEqual(cell.getAccessibleAt(0, 0).getState().contains(pyatspi.STATE_FOCUSED),
                         True)
        press_keys("Right")
        self.assertTrue(wait_for(lambda: cell.getAccessibleAt(0, 1).getState().contains(
            pyatspi.STATE_FOCUSED)))
        self.assertEqual(self.index_line(), "N= 878")
        # Alt+Home and Alt+End: the first and the last square, from the grid and from Start.
        press_keys("alt+Home")
        self.assertTrue(wait_for(lambda: self.index_line() == "N= 1"))
        press_keys("shift+Tab")
        self.assertTrue(wait_for(lambda: self.focused() == pyatspi.ROLE_PUSH_BUTTON))
        press_keys("alt+End")
        self.assertTrue(wait_for(lambda: self.index_line() == "N= 880"))
        self.assertEqual(self.cells(), SQUARE_880)

    def test_while_the_registry_is_stopped_keys_wait_once_and_reach_it_again_after(self):
        self.press_start()
        registry = self.registry()

        def seconds_for_ten(key, index_line):
            started = time.monotonic()
            xdotool = subprocess.Popen(["xdotool", "key", "--delay", "20", *[key] * 10])
            self.assertTrue(wait_for(lambda: self.index_line() == index_line, 15))
            xdotool.wait(10)
            return time.monotonic() - started

        # Ten steps with the registry answering are the base. Stopped, it costs one wait, not
        # one for every press and release (forty): the ten steps show within a second more.
        base = seconds_for_ten("alt+Left", "N= 870")
        os.kill(registry, signal.SIGSTOP)
        try:
            took = seconds_for_ten("alt+Right", "N= 880")
        finally:
            os.kill(registry, signal.SIGCONT)
        self.assertLess(took, base + 5 * KEY_ANSWER_WAIT)
        # The registry answers again: the next keys go to it first once more.
        self.listen(consume=False)
        try:
            press_keys("Tab")
            self.assertTrue(wait_for(lambda: self.focused() == pyatspi.ROLE_TABLE, 5))
        finally:
            self.stop_listening()
        self.assertIn((pyatspi.KEY_PRESSED_EVENT, 0xff09), [key[:2] for key in self.heard])

    @staticmethod
    def registry():
        with RawAccessibilityBus() as bus:
            return bus.call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                            "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                            GLib.Variant("(s)", ("org.a11y.atspi.Registry",)))[0]

    def test_with_the_registry_stopped_or_gone_a_key_still_arrives_at_once(self):
        # Runs last in this class (by name): the registry it kills comes back only when asked.
        registry = self.registry()

        def seconds_to_focus(role):
            started = time.monotonic()
            press_keys("Tab")
            self.assertTrue(wait_for(lambda: self.focused() == role, 5))
            return time.monotonic() - started

        # What a key takes with the registry answering (xdotool, the focus event reaching this
        # client) is the base; the registry's silence may add at most the program's wait.
        self.assertTrue(wait_for(lambda: self.focused() == pyatspi.ROLE_PUSH_BUTTON))
        base = seconds_to_focus(pyatspi.ROLE_TABLE)
        seconds_to_focus(pyatspi.ROLE_PUSH_BUTTON)
        os.kill(registry, signal.SIGSTOP)
        try:
            self.assertLess(seconds_to_focus(pyatspi.ROLE_TABLE), base + 5 * KEY_ANSWER_WAIT)
        finally:
            os.kill(registry, signal.SIGKILL)
            os.kill(registry, signal.SIGCONT)
        self.assertLess(seconds_to_focus(pyatspi.ROLE_PUSH_BUTTON), base + 5 * KEY_ANSWER_WAIT)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
