"""A headless GNOME Shell 43 for the tests, the same mutter as a GNOME session, and the input and
screenshots that mutter gives a remote desktop.

gnome-shell runs with --headless on a virtual monitor; it needs logind, which a mock answers on
a bus of its own (python3-dbusmock's template), and PipeWire beside it for the screen cast that
gives touches and pointer motion their absolute place. It serves the session bus the tests run
on (a private one: dbus-run-session), which the program under test, its accessibility bus and the
desktop's portal share, as in a GNOME session; its runtime, home, configuration, data and cache
directories are its own. Every process started here is ended by its pid.

Input comes through mutter's org.gnome.Mutter.RemoteDesktop session, with a
org.gnome.Mutter.ScreenCast stream of the monitor for the places, in the monitor's pixels.
Screenshots come from org.gnome.Shell.Screenshot, which answers only callers that own one of the
names the shell allows: the test asks under one of those, which on its private bus is free.
"""
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib
from pathlib import Path

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

from compositors import as_ppm, open_touched, read_ppm, wait_for  # noqa: E402

KEY_SHIFT_L = 0xFFE1  # a keysym
BTN_LEFT = 0x110  # linux/input-event-codes.h
SCREENSHOT_NAME = "org.gnome.Screenshot"  # among the names the shell answers screenshots for
MONITOR = "Meta-0"  # the connector of the first virtual monitor

REMOTE_DESKTOP = ("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop")
SCREEN_CAST = ("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast")
SHELL = ("org.gnome.Shell", "/org/gnome/Shell")
PROPERTIES = "org.freedesktop.DBus.Properties"
SHELL_SCREENSHOT = ("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot")
BUS = ("org.freedesktop.DBus", "/org/freedesktop/DBus")


def decode_png_row(data):
    """The (r, g, b) pixels of a PNG one row high, 8 bits a channel, RGB or RGBA."""
    at, compressed = 8, b""  # the chunks follow the signature
    while at < len(data):
        length, kind = struct.unpack_from(">I4s", data, at)
        if kind == b"IHDR":
            colour_type = data[at + 17]
        elif kind == b"IDAT":
            compressed += data[at + 8:at + 8 + length]
        at += 12 + length
    channels = 4 if colour_type == 6 else 3
    raw = zlib.decompress(compressed)
    kind, row = raw[0], bytearray(raw[1:])
    # Without a row above, each filter adds (a part of) the byte on the left, or nothing.
    if kind in (1, 3, 4):  # Sub, Average, Paeth
        for i in range(channels, len(row)):
            left = row[i - channels]
            row[i] = (row[i] + (left // 2 if kind == 3 else left)) & 0xFF
    return [tuple(row[i:i + 3]) for i in range(0, len(row), channels)]


def stop_process(process, timeout=10):
    """Ends a process that this module started, by its pid, and waits for it. gnome-shell
    ignores SIGTERM and ends on SIGINT; the others end on either."""
    if process is None or process.poll() is not None:
        return
    process.send_signal(signal.SIGINT)
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class GnomeShell:
    """gnome-shell headless on a virtual monitor of width x height pixels at scale 1."""

    def __init__(self, socket, width=800, height=600):
        if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
            raise RuntimeError("GNOME Shell needs a private session bus (dbus-run-session)")
        self.socket = socket
        self.size = (width, height)
        self.corner = (width - 1, height - 1)  # the empty desktop at the monitor's bottom right
        self.processes = []
        self.root = tempfile.mkdtemp(prefix="veltrum-gnome-")
        directories = {name: os.path.join(self.root, name)
                       for name in ("run", "home", "config", "data", "cache")}
        for path in directories.values():
            os.makedirs(path, mode=0o700)
        self.runtime = directories["run"]
        # The desktop's settings in dconf under this configuration directory, which gsettings()
        # changes; the tests' memory backend would keep them inside each process.
        self.desktop_env = {key: value for key, value in os.environ.items()
                            if key not in ("DISPLAY", "WAYLAND_DISPLAY", "GSETTINGS_BACKEND")}
        self.desktop_env.update(HOME=directories["home"], XDG_RUNTIME_DIR=self.runtime,
                                XDG_CONFIG_HOME=directories["config"],
                                XDG_DATA_HOME=directories["data"],
                                XDG_CACHE_HOME=directories["cache"])
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        try:
            self.start_system_bus()
            self.share_directories()
            # No animations, and no notification banners over the windows (the shell's first
            # says that the screen cannot lock without GNOME's display manager).
            self.gsettings("set", "org.gnome.desktop.interface", "enable-animations", "false")
            self.gsettings("set", "org.gnome.desktop.notifications", "show-banners", "false")
            self.start(["pipewire"])
            if not wait_for(lambda: os.path.exists(os.path.join(self.runtime, "pipewire-0")), 10):
                raise RuntimeError("PipeWire did not start")
            self.start(["wireplumber"])
            self.shell = self.start(["gnome-shell", "--headless", "--wayland", "--no-x11",
                                     f"--virtual-monitor={width}x{height}",
                                     f"--wayland-display={socket}"])
            if not wait_for(self.remote_desktop_ready, 30):
                raise RuntimeError("GNOME Shell did not start")
            self.env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=socket,
                            VELTRUM_BACKEND="wayland")
            self.env.pop("DISPLAY", None)
            owned = self.call(BUS, "RequestName", GLib.Variant("(su)", (SCREENSHOT_NAME, 4)),
                              reply="(u)")[0]
            if owned != 1:  # the primary owner
                raise RuntimeError(f"{SCREENSHOT_NAME} is taken on the tests' bus")
            self.leave_overview()
            self.start_remote_desktop()
        except BaseException:
            self.stop()
            raise

    def start(self, command):
        process = subprocess.Popen(command, env=self.desktop_env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(process)
        return process

    def start_system_bus(self):
        """A system bus of its own with logind answered by dbusmock's template."""
        bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1",
             f"--address=unix:path={os.path.join(self.root, 'system_bus_socket')}"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.processes.append(bus)
        address = bus.stdout.readline().strip()
        if not address:
            raise RuntimeError("the system bus for GNOME Shell did not start")
        self.desktop_env["DBUS_SYSTEM_BUS_ADDRESS"] = address
        logind = self.start([sys.executable, "-m", "dbusmock", "--system", "--template", "logind"])

        def logind_answers():
            return subprocess.run(
                ["gdbus", "introspect", "--system", "-d", "org.freedesktop.login1", "-o",
                 "/org/freedesktop/login1"], env=self.desktop_env, capture_output=True
            ).returncode == 0 or logind.poll() is not None

        if not wait_for(logind_answers, 10) or logind.poll() is not None:
            raise RuntimeError("the logind mock did not start")

    def share_directories(self):
        """The services the bus starts (dconf, the portals) take the desktop's directories,
        settings backend and display, as a session manager hands them its environment."""
        shared = {key: self.desktop_env[key] for key in
                  ("HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                   "DBUS_SYSTEM_BUS_ADDRESS")}
        shared.update(GSETTINGS_BACKEND="dconf", WAYLAND_DISPLAY=self.socket)
        self.call(BUS, "UpdateActivationEnvironment", GLib.Variant("(a{ss})", (shared,)))

    def gsettings(self, *arguments):
        """gsettings with the desktop's settings: set, get, reset..."""
        return subprocess.run(["gsettings", *arguments], env=self.desktop_env, check=True,
                              capture_output=True, text=True).stdout.strip()

    def call(self, service, method, arguments=None, reply=None, path=None, interface=None,
             timeout=10000):
        name, default_path = service
        return self.bus.call_sync(name, path or default_path, interface or name, method,
                                  arguments, GLib.VariantType(reply) if reply else None,
                                  Gio.DBusCallFlags.NONE, timeout, None)

    def remote_desktop_ready(self):
        if self.shell.poll() is not None:
            raise RuntimeError(f"GNOME Shell ended with status {self.shell.returncode}")
        try:
            self.call(SCREEN_CAST, "Get", GLib.Variant("(ss)", (SCREEN_CAST[0], "Version")),
                      interface=PROPERTIES, timeout=1000)
            self.call(SHELL_SCREENSHOT, "Introspect",
                      interface="org.freedesktop.DBus.Introspectable", timeout=1000)
            return True
        except GLib.Error:
            return False

    def restart_remote_desktop(self):
        """Ends the remote desktop, whose keyboard, pointer and touchscreen leave the seat, and
        starts another, whose devices come to it."""
        self.session_call("Stop")
        self.start_remote_desktop()

    def leave_overview(self):
        """The shell shows its overview once its start-up is over, and hides it on its own
        request (a key at that time does not always reach it); the tests start once the desktop
        stands still."""
        def overview_shown():
            return self.call(SHELL, "Get", GLib.Variant("(ss)", (SHELL[0], "OverviewActive")),
                             reply="(v)", interface=PROPERTIES)[0]

        def gone():
            if overview_shown():
                self.call(SHELL, "Set", GLib.Variant("(ssv)", (SHELL[0], "OverviewActive",
                                                             GLib.Variant("b", False))),
                          interface=PROPERTIES)
                wait_for(lambda: False, 0.2)
            return not overview_shown()

        seen = []

        def still():
            seen.append(self.row(self.size[1] // 2))
            return seen[-3:] == seen[-1:] * 3

        wait_for(overview_shown, 10)
        if not wait_for(gone, 10) or not wait_for(still, 10):
            raise RuntimeError("GNOME Shell's overview did not go")

    def start_remote_desktop(self):
        """A remote-desktop session with a screen cast of the monitor, whose stream gives the
        places of touches and pointer motion. The first key of a virtual keyboard goes unseen by
        a window that has the keyboard just then, so the first is a Shift. mutter adds the touchscreen to the seat at the first
        touch, which a client hears of only after that touch: a first tap on the empty desktop
        brings it before any window opens, and a first motion the pointer."""
        session = self.call(REMOTE_DESKTOP, "CreateSession", reply="(o)")[0]
        self.session = session
        session_id = self.call(REMOTE_DESKTOP, "Get",
                               GLib.Variant("(ss)", (REMOTE_DESKTOP[0] + ".Session", "SessionId")),
                               reply="(v)", path=session,
                               interface=PROPERTIES)[0]
        cast = self.call(SCREEN_CAST, "CreateSession",
                         GLib.Variant("(a{sv})", ({"remote-desktop-session-id":
                                                   GLib.Variant("s", session_id)},)),
                         reply="(o)")[0]
        self.stream = self.call(SCREEN_CAST, "RecordMonitor",
                                GLib.Variant("(sa{sv})", (MONITOR, {})), reply="(o)", path=cast,
                                interface=SCREEN_CAST[0] + ".Session")[0]
        self.session_call("Start")
        self.key(KEY_SHIFT_L)
        self.tap(*self.corner)
        self.move_pointer(*self.corner)

    def session_call(self, method, signature=None, *arguments):
        variant = GLib.Variant(signature, arguments) if signature else None
        return self.call(REMOTE_DESKTOP, method, variant, path=self.session,
                         interface=REMOTE_DESKTOP[0] + ".Session")

    def key(self, keysym):
        self.session_call("NotifyKeyboardKeysym", "(ub)", keysym, True)
        self.session_call("NotifyKeyboardKeysym", "(ub)", keysym, False)

    # Touch: each finger a slot; places in the monitor's pixels.
    def touch_down(self, x, y, slot=0):
        self.session_call("NotifyTouchDown", "(sudd)", self.stream, slot, float(x), float(y))

    def touch_motion(self, x, y, slot=0):
        self.session_call("NotifyTouchMotion", "(sudd)", self.stream, slot, float(x), float(y))

    def touch_up(self, slot=0):
        self.session_call("NotifyTouchUp", "(u)", slot)

    def tap(self, x, y, slot=0):
        self.touch_down(x, y, slot)
        self.touch_up(slot)

    # The pointer.
    def move_pointer(self, x, y):
        self.session_call("NotifyPointerMotionAbsolute", "(sdd)", self.stream, float(x), float(y))

    def button(self, pressed, button=BTN_LEFT):
        self.session_call("NotifyPointerButton", "(ib)", button, pressed)

    def screenshot(self):
        """The whole monitor as (width, height, rows of (r, g, b))."""
        path = os.path.join(self.root, "screenshot.png")
        success, _ = self.call(SHELL_SCREENSHOT, "Screenshot",
                               GLib.Variant("(bbs)", (False, False, path)), reply="(bs)")
        if not success:
            raise RuntimeError("GNOME Shell took no screenshot")
        try:
            return read_ppm(as_ppm(path))
        finally:
            os.remove(path)

    def services_started(self):
        """The pids of the services that the bus started with the desktop's directories (dconf,
        the portals, the document portal with its mount in the runtime directory)."""
        names = self.call(BUS, "ListNames", reply="(as)")[0]
        pids = set()
        for name in names:
            if not name.startswith(":"):
                continue
            try:
                pid = self.call(BUS, "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)),
                                reply="(u)")[0]
                with open(f"/proc/{pid}/environ", "rb") as environ:
                    variables = environ.read().split(b"\0")
            except (GLib.Error, OSError):  # gone meanwhile
                continue
            if f"XDG_RUNTIME_DIR={self.runtime}".encode() in variables and pid != os.getpid():
                pids.add(pid)
        return pids

    def row(self, y, x=0, width=None):
        """The (r, g, b) pixels of part of one row of the monitor, from x on (to its end unless
        width is given): a shot of a row takes a few milliseconds where the whole monitor takes
        tens."""
        width = width or self.size[0] - x
        path = os.path.join(self.root, "row.png")
        success, _ = self.call(SHELL_SCREENSHOT, "ScreenshotArea",
                               GLib.Variant("(iiiibs)", (x, y, width, 1, False, path)),
                               reply="(bs)")
        if not success:
            raise RuntimeError("GNOME Shell took no screenshot")
        with open(path, "rb") as png:
            data = png.read()
        os.remove(path)
        return decode_png_row(data)

    def stop(self):
        for process in reversed(self.processes):
            stop_process(process)
        self.processes = []
        # The services end with the tests' bus, which outlives this: they are ended here, so that
        # the directories can go.
        services = self.services_started()
        for pid in services:
            os.kill(pid, signal.SIGTERM)
        wait_for(lambda: not any(os.path.exists(f"/proc/{pid}") for pid in services), 10)
        # The document portal's file system in the runtime directory is unmounted by a helper
        # of its own, which may still be at it.
        wait_for(lambda: self.root not in Path("/proc/mounts").read_text(), 10)
        shutil.rmtree(self.root, ignore_errors=True)


class OnGnome(unittest.TestCase):
    """Tests on the run's one GNOME Shell, which gnome_test.py starts before them and stops
    after them, with the program under test."""

    shell = None
    program_path = None

    def setUp(self):
        self.program = None

    def tearDown(self):
        if self.program is not None and self.program.process.poll() is None:
            self.assertEqual(self.program.stop(), "")

    def open(self, stderr=subprocess.PIPE, **environment):
        """The program under test on the shell, active, and where its client area shows; a
        program still open from the test's previous case is closed first."""
        if self.program is not None and self.program.process.poll() is None:
            self.program.stop()
        self.program, self.origin = open_touched(
            self.program_path, dict(self.shell.env, **environment), self.shell.screenshot,
            self.shell.tap, stderr)

    def at(self, place):
        """The monitor's pixel that shows place, a pixel of the client area."""
        return self.origin[0] + place[0], self.origin[1] + place[1]
