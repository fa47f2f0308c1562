"""The program when a client or a bus misbehaves: a thousand presses of Start from a screen
reader, a bus daemon that stops answering, a bus that is restarted; and the showing state that a
screen reader reads while the window is minimized.

Usage: bus_trouble_test.py PROGRAM, on a private session bus (dbus-run-session); each test
starts an accessibility bus of its own with at-spi-bus-launcher and stops only what it started.
"""
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from gi.repository import Gio, GLib

PROGRAM = sys.argv[1]
FRAME_NAME = "Veltrum"
# How long a closing window waits for the bridge's thread, which may be stuck in a bus that does
# not answer (BridgeImpl::kStopLimitMs); a program ends well within five times that.
BRIDGE_STOP_LIMIT = 0.5
# How long set-up waits for what it starts (a bus, its daemon, the program's window and frame):
# a loaded machine makes it slower, not wrong.
START_LIMIT = 60


def wait_for(condition, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    return condition()


def session_call(method, signature=None, values=None):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    arguments = GLib.Variant(signature, values) if signature else None
    return bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         method, arguments, None, Gio.DBusCallFlags.NONE, 2000, None).unpack()


def bus_running():
    try:
        return session_call("NameHasOwner", "(s)", ("org.a11y.Bus",))[0]
    except GLib.Error:  # the session bus too slow to answer in time: asked again
        return False


def children_of(pid):
    with open(f"/proc/{pid}/task/{pid}/children") as listing:
        return [int(child) for child in listing.read().split()]


class AccessibilityBus:
    """An accessibility bus of this test's own: the launcher and the daemon it started."""

    def __init__(self):
        # The bus's socket in a directory of its own, not at the one path per user that another
        # run beside this one would take over.
        self.directory = tempfile.mkdtemp(prefix="veltrum-a11y-")
        self.launcher = subprocess.Popen(
            ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately", "--a11y=1"],
            env=dict(os.environ, XDG_RUNTIME_DIR=self.directory, XDG_CACHE_HOME=self.directory))
        try:
            if not wait_for(bus_running, START_LIMIT):
                raise RuntimeError("the accessibility bus did not start")
            # The launcher may own its name before its daemon child is listed, on a busy machine.
            self.daemon = wait_for(self.daemon_child, START_LIMIT)
            if not self.daemon:
                raise RuntimeError("the accessibility bus has no daemon")
        except BaseException:
            self.launcher.terminate()  # no bus left behind by a failed start
            self.launcher.wait(10)
            shutil.rmtree(self.directory, ignore_errors=True)
            raise

    def daemon_child(self):
        for child in children_of(self.launcher.pid):
            try:
                with open(f"/proc/{child}/cmdline", "rb") as cmdline:
                    if b"dbus" in cmdline.read():
                        return child
            except FileNotFoundError:
                pass
        return None

    def stop(self):
        os.kill(self.daemon, signal.SIGCONT)
        self.launcher.terminate()
        self.launcher.wait(10)
        try:
            os.kill(self.daemon, signal.SIGKILL)
        except ProcessLookupError:
            pass
        wait_for(lambda: not bus_running(), 10)
        shutil.rmtree(self.directory, ignore_errors=True)


class Client:
    """A plain D-Bus connection to the accessibility bus, as a screen reader has."""

    def __init__(self):
        address = Gio.bus_get_sync(Gio.BusType.SESSION).call_sync(
            "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None, None,
            Gio.DBusCallFlags.NONE, -1, None).unpack()[0]  # D-Bus's own limit, for a slow bus
        self.bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
            Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

    def close(self):
        self.bus.close_sync(None)

    def call(self, reference, interface, method, signature=None, values=None, timeout_ms=2000):
        arguments = GLib.Variant(signature, values) if signature else None
        return self.bus.call_sync(reference[0], reference[1], interface, method, arguments, None,
                                  Gio.DBusCallFlags.NONE, timeout_ms, None).unpack()

    def send(self, reference, interface, method, signature, values):
        """A call whose answer nobody waits for."""
        self.bus.call(reference[0], reference[1], interface, method,
                      GLib.Variant(signature, values), None, Gio.DBusCallFlags.NONE, -1, None,
                      None, None)

    def name(self, reference):
        return self.call(reference, "org.freedesktop.DBus.Properties", "Get", "(ss)",
                         ("org.a11y.atspi.Accessible", "Name"))[0]

    def children(self, reference):
        return self.call(reference, "org.a11y.atspi.Accessible", "GetChildren")[0]

    def frame(self, pid):
        """The process's frame, once the registry lists it with its window; else None."""
        registry = ("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
        try:
            for application in self.children(registry):
                owner = self.bus.call_sync(
                    "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                    "GetConnectionUnixProcessID", GLib.Variant("(s)", (application[0],)), None,
                    Gio.DBusCallFlags.NONE, 2000, None).unpack()[0]
                if owner == pid:
                    frames = self.children(application)
                    if frames and self.name(frames[0]) == FRAME_NAME:
                        return frames[0]
        except GLib.Error:
            pass
        return None

    def start_button(self, frame):
        return next(child for child in self.children(frame) if self.name(child) == "Start")


def window_id(pid):
    """The process's window: other tests may show windows of the same name meanwhile."""
    found = subprocess.run(["xdotool", "search", "--pid", str(pid)],
                           capture_output=True, text=True).stdout.split()
    return int(found[0]) if found else None


def request_close(window):
    """WM_DELETE_WINDOW, as a click on the close box sends it."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XFlush.argtypes = x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                    ("pad", ctypes.c_long * 12)]  # an XEvent is 24 longs

    display = x11.XOpenDisplay(None)
    event = ClientMessage(type=33, window=window, format=32)  # 33: ClientMessage
    event.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


class BusTrouble(unittest.TestCase):
    def setUp(self):
        self.bus = AccessibilityBus()
        self.process = None
        self.client = None

    def tearDown(self):
        if self.client is not None:
            self.client.close()
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.bus.stop()

    def start_program(self, env=None):
        self.process = subprocess.Popen([PROGRAM], stderr=subprocess.PIPE, env=env)
        self.assertTrue(wait_for(self.window, START_LIMIT), "the window did not come up")

    def window(self):
        return window_id(self.process.pid)

    def find_frame(self, timeout=START_LIMIT):
        self.client = self.client or Client()
        return wait_for(lambda: self.client.frame(self.process.pid), timeout)

    def assert_ends_on_close_within(self, seconds):
        asked = time.monotonic()
        request_close(self.window())
        try:
            self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            self.fail(f"the program was still running {seconds} s after the close request")
        self.assertLess(time.monotonic() - asked, seconds)
        self.assertEqual(self.process.returncode, 0)
        self.assertEqual(self.process.stderr.read().decode(), "")

    def test_presses_from_a_screen_reader_neither_pile_up_nor_hold_back_the_close(self):
        self.start_program()
        frame = self.find_frame()
        self.assertIsNotNone(frame, "the program did not appear on the accessibility bus")
        start = self.client.start_button(frame)

        def press(times):
            for _ in range(times - 1):
                self.client.send(start, "org.a11y.atspi.Action", "DoAction", "(i)", (0,))
            # Answered once the program has taken all the presses before it.
            self.assertTrue(self.client.call(start, "org.a11y.atspi.Action", "DoAction", "(i)",
                                             (0,), timeout_ms=120000)[0])

        # A thousand runs queued would take a minute; coalesced, the close comes at once: after
        # at most the run under way and the bridge's stop. How much memory a flood takes is
        # measured, not tested: the process's resident size follows how far the machine's load
        # lets the bus run ahead of the program.
        press(1000)
        self.assert_ends_on_close_within(1 + 5 * BRIDGE_STOP_LIMIT)

    def test_a_stopped_bus_daemon_does_not_keep_the_program_after_its_window_closes(self):
        self.start_program()
        self.assertIsNotNone(self.find_frame(), "the program did not appear")
        os.kill(self.bus.daemon, signal.SIGSTOP)
        # A run's changes pile up for the bus that does not read them.
        subprocess.run(["xdotool", "mousemove", "--window", str(self.window()), "44", "17",
                        "click", "1"],
                       check=True)
        time.sleep(3)
        self.assert_ends_on_close_within(5 * BRIDGE_STOP_LIMIT)

    def test_with_a_stopped_bus_daemon_at_start_the_window_still_comes_up(self):
        os.kill(self.bus.daemon, signal.SIGSTOP)
        self.start_program()
        time.sleep(1)  # the program is connecting to the bus that does not answer
        self.assert_ends_on_close_within(5 * BRIDGE_STOP_LIMIT)

    def test_with_a_stopped_session_bus_at_start_the_window_still_comes_up(self):
        # A session bus of this test's own, so that the accessibility bus's status cannot be
        # asked of it.
        session = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                   stdout=subprocess.PIPE)
        try:
            address = session.stdout.readline().decode().strip()
            os.kill(session.pid, signal.SIGSTOP)
            env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address)
            env.pop("AT_SPI_BUS_ADDRESS", None)
            self.start_program(env)
            time.sleep(1)  # the program is connecting to the bus that does not answer
            self.assert_ends_on_close_within(5 * BRIDGE_STOP_LIMIT)
        finally:
            os.kill(session.pid, signal.SIGCONT)
            session.terminate()
            session.wait(10)

    def test_a_restarted_accessibility_bus_finds_the_program_again(self):
        self.start_program()
        self.assertIsNotNone(self.find_frame(), "the program did not appear")
        self.client.close()
        self.client = None
        self.bus.stop()
        self.bus = AccessibilityBus()
        self.assertIsNotNone(self.find_frame(5), "the program is not on the new bus after 5 s")

    def test_the_showing_state_follows_minimize_and_restore(self):
        """Window managers either unmap a minimized window or keep it mapped (for thumbnails) and
        mark it hidden; either way it is not on the screen."""
        showing_bit, visible_bit = 25, 30  # AT-SPI's state numbers
        cases = [
            ("unmapped", ["xdotool", "windowunmap", "--sync"], ["xdotool", "windowmap", "--sync"]),
            ("marked hidden",
             ["xprop", "-f", "_NET_WM_STATE", "32a", "-set", "_NET_WM_STATE",
              "_NET_WM_STATE_HIDDEN", "-id"],
             ["xprop", "-remove", "_NET_WM_STATE", "-id"]),
        ]
        self.start_program()
        frame = self.find_frame()
        self.assertIsNotNone(frame, "the program did not appear on the accessibility bus")
        start = self.client.start_button(frame)

        def states():
            return self.client.call(start, "org.a11y.atspi.Accessible", "GetState")[0][0]

        def showing():
            return bool(states() & (1 << showing_bit))

        self.assertTrue(wait_for(showing, 5))
        for name, minimize, restore in cases:
            with self.subTest(name):
                subprocess.run([*minimize, str(self.window())], check=True)
                self.assertTrue(wait_for(lambda: not showing(), 5), "still showing")
                self.assertTrue(states() & (1 << visible_bit), "no longer visible")
                subprocess.run([*restore, str(self.window())], check=True)
                self.assertTrue(wait_for(showing, 5), "not showing again")
        # Restored, the window still works.
        self.assertTrue(self.client.call(start, "org.a11y.atspi.Action", "DoAction", "(i)", (0,))[0])
        self.assert_ends_on_close_within(3)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
