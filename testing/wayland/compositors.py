"""What the tests of the program on real Wayland compositors share: waiting while the screen
reader's events are handled, the program under test seen through AT-SPI, screenshots as pixels,
and headless compositors, each in a private runtime directory.
"""
import json
import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

CREAM = (255, 251, 240)  # the form's colour, which its edges show all round


def wait_for(condition, timeout=20.0):
    context = GLib.MainContext.default()
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        value = condition()
        if value:
            return value
        time.sleep(0.02)
    return condition()


def read_ppm(data):
    """(width, height, rows of (r, g, b)) from a binary PPM with a maximum of 255."""
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:]
    rows = [[tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
            for y in range(height)]
    return width, height, rows


def client_box(image):
    """(left, top, right, bottom) of the window's client area, inclusive: the bounding box of the
    form's colour."""
    _, _, rows = image
    ys = [y for y, row in enumerate(rows) if CREAM in row]
    xs = [x for row in rows for x, pixel in enumerate(row) if pixel == CREAM]
    return min(xs), ys[0], max(xs), ys[-1]


def client_area(image):
    """The rows of the window's client area."""
    left, top, right, bottom = client_box(image)
    return [row[left:right + 1] for row in image[2][top:bottom + 1]]


QUIET_PLACE = (120, 16)  # a place of the client area at scale 1 where a press does nothing
ELAPSED_TOP = 176  # the elapsed-time line at 96 dpi, whose figure differs from run to run


def first_difference(shown, expected, scale):
    """(x, y) of the first pixel where two client areas at a scale differ, else None: everything
    down to the elapsed-time line, and on that line its caption."""
    top = round(ELAPSED_TOP * scale)
    for y, (row, want) in enumerate(zip(shown, expected)):
        columns = len(row) if y < top else round(40 * scale)
        x = next((x for x in range(columns) if row[x] != want[x]), None)
        if x is not None:
            return x, y
    return None


def settled_client_origin(screenshot):
    """The top left of the window's client area in the screenshots that screenshot() takes, once
    three in a row agree (a compositor may place a window anew after its first frames)."""
    seen = []

    def settled():
        try:
            seen.append(client_box(screenshot())[:2])
        except ValueError:  # no window shown yet
            seen.append(None)
        return seen[-1] is not None and seen[-3:] == seen[-1:] * 3 and seen[-1]

    return wait_for(settled, 10)


def open_touched(program, env, screenshot, tap, stderr=subprocess.PIPE):
    """The program under test with its window active, and the top left of its client area in
    the screenshots that screenshot() takes. A first tap(x, y) where a press does nothing
    activates the window and puts it where it stays: mutter centres a new window that is alone
    on the monitor and, now and then, moves it to the top left at its first touch."""
    running = Program(program, env, stderr=stderr)
    origin = settled_client_origin(screenshot)
    assert origin, "the window did not show"
    tap(origin[0] + QUIET_PLACE[0], origin[1] + QUIET_PLACE[1])
    frame = running.find(pyatspi.ROLE_FRAME)
    assert wait_for(lambda: frame.getState().contains(pyatspi.STATE_ACTIVE), 5), \
        "the window did not become active"
    return running, settled_client_origin(screenshot)


def x11_window_after_run(program, dpi):
    """The X11 window after a run at dpi, read from the virtual X server's root window."""
    subprocess.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                    f"Xft.dpi:\t{dpi}\n"], check=True)
    running = Program(program, dict(os.environ, VELTRUM_BACKEND="x11"))
    try:
        assert running.run_search(), "the run on X11 did not end"
        time.sleep(0.3)
        shot = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], check=True,
                              capture_output=True).stdout
    finally:
        running.stop()
        subprocess.run(["xprop", "-root", "-remove", "RESOURCE_MANAGER"], check=True)
    return client_area(read_ppm(shot))


def as_ppm(path):
    return subprocess.run(["convert", path, "-alpha", "off", "-depth", "8", "ppm:-"], check=True,
                          capture_output=True).stdout


class Program:
    """The program under test, with a screen reader's view of its controls."""

    def __init__(self, program, env, arguments=(), stderr=subprocess.PIPE):
        self.process = subprocess.Popen([program, *arguments], env=env, stderr=stderr)
        # Generous: a sanitizer build on a loaded machine takes its time to register.
        self.app = wait_for(self.find_application, 60)
        assert self.app is not None, self.why_absent()

    def find_application(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def why_absent(self):
        """What to say when the program did not come to the accessibility bus."""
        if self.process.poll() is None:
            return "the program runs but is not on the accessibility bus"
        errors = self.process.stderr.read().decode() if self.process.stderr else ""
        return f"the program ended with status {self.process.returncode}: {errors}"

    def labels(self):
        found = pyatspi.findAllDescendants(self.app, lambda a: a.getRole() == pyatspi.ROLE_LABEL)
        return [label.queryText().getText(0, -1) for label in found]

    def find(self, role, name=None):
        return wait_for(lambda: pyatspi.findDescendant(
            self.app, lambda a: a.getRole() == role and (name is None or a.name == name)))

    def index(self):
        """The square shown, from the line "N= k"."""
        line = next((text for text in self.labels() if text.startswith("N=")), "N=")
        return int(line[2:].strip() or 0)

    def search_ended(self, timeout=20.0):
        return wait_for(lambda: "Found 880 magic squares" in self.labels(), timeout)

    def run_search(self):
        self.find(pyatspi.ROLE_PUSH_BUTTON, "Start").queryAction().doAction(0)
        return self.search_ended()

    def stop(self):
        self.process.terminate()
        _, errors = self.process.communicate(timeout=10)
        return (errors or b"").decode()


class SquareChecks:
    """For a test case of the program under test (its self.program): the square shown."""

    def assertShows(self, index, after):
        self.assertTrue(wait_for(lambda: self.program.index() == index, 5),
                        f"after {after}, square {self.program.index()} instead of {index}")

    def index_after(self, seconds):
        """The square shown after seconds more."""
        wait_for(lambda: False, seconds)
        return self.program.index()


class Weston:
    """A headless weston at one scale, in a runtime directory of its own."""

    def __init__(self, socket, scale, width=480, height=400):
        self.runtime = tempfile.mkdtemp(prefix="veltrum-weston-")
        os.chmod(self.runtime, 0o700)
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=socket,
                        VELTRUM_BACKEND="wayland")
        self.env.pop("DISPLAY", None)
        # No animation and no dimming: the screenshot shows the window as it was drawn.
        config = os.path.join(self.runtime, "weston.ini")
        with open(config, "w") as out:
            out.write("[shell]\nanimation=none\nstartup-animation=none\n"
                      "focus-animation=none\nclose-animation=none\n")
        self.process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", f"--config={config}",
             f"--socket={socket}", f"--width={width}", f"--height={height}", f"--scale={scale}",
             "--idle-time=0", "--debug"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        path = os.path.join(self.runtime, socket)
        if not wait_for(lambda: os.path.exists(path), 10):
            raise RuntimeError("weston did not start")

    def screenshot(self):
        subprocess.run(["weston-screenshooter"], env=self.env, cwd=self.runtime, check=True,
                       capture_output=True)
        shot = os.path.join(self.runtime,
                            next(name for name in os.listdir(self.runtime) if name.endswith(".png")))
        try:
            return read_ppm(as_ppm(shot))
        finally:
            os.remove(shot)  # the next screenshot is the only one there

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)
        shutil.rmtree(self.runtime, ignore_errors=True)


class Sway:
    """A headless sway without input devices of its own: keys come from wtype, whose virtual
    keyboard the seat gains for each command and loses after it. sway refuses to run as root, so
    there it runs as nobody (runuser), in a runtime directory that user owns."""

    def __init__(self):
        self.runtime = tempfile.mkdtemp(prefix="veltrum-sway-")
        config = os.path.join(self.runtime, "config")
        with open(config, "w") as out:
            out.write("output HEADLESS-1 resolution 640x480\n")
        command = ["env", "-i", "PATH=/usr/bin:/bin", f"XDG_RUNTIME_DIR={self.runtime}",
                   "WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman",
                   "sway", "-c", config]
        if os.getuid() == 0:
            nobody = pwd.getpwnam("nobody")
            for path in (self.runtime, config):
                os.chown(path, nobody.pw_uid, nobody.pw_gid)
            command = ["runuser", "-u", "nobody", "--"] + command
        os.chmod(self.runtime, 0o700)
        self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        names = wait_for(lambda: self.sockets(), 10)
        if not names:
            raise RuntimeError("sway did not start")
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=names[0],
                        SWAYSOCK=os.path.join(self.runtime, names[1]), VELTRUM_BACKEND="wayland")
        self.env.pop("DISPLAY", None)

    def sockets(self):
        """The names of the Wayland and the IPC socket, once sway has made both."""
        names = os.listdir(self.runtime)
        wayland = [n for n in names if n.startswith("wayland-") and not n.endswith(".lock")]
        ipc = [n for n in names if n.startswith("sway-ipc.")]
        return (wayland[0], ipc[0]) if wayland and ipc else None

    # A key that is down when the keyboard comes to the window is not a press the window sees
    # (it comes in the keyboard's enter event): wtype waits until its keyboard is there, which
    # takes a program built with sanitizers a while.
    KEYBOARD_SETTLES = ["-s", "1000"]

    def keys(self, *arguments):
        subprocess.run(["wtype", *self.KEYBOARD_SETTLES, *arguments], env=self.env, check=True)

    def typing(self, *arguments):
        """wtype running: its keyboard stays with the seat until it ends."""
        return subprocess.Popen(["wtype", *self.KEYBOARD_SETTLES, *arguments], env=self.env)

    def command(self, *arguments):
        subprocess.run(["swaymsg", *arguments], env=self.env, check=True, capture_output=True)

    def query(self, kind):
        return json.loads(subprocess.run(["swaymsg", "-t", kind], env=self.env, check=True,
                                         capture_output=True).stdout)

    def wayland_socket(self):
        return os.path.join(self.runtime, self.env["WAYLAND_DISPLAY"])

    def window(self, app_id):
        """sway's node of the window with app_id (its rect, window_rect, border), or None."""
        nodes = [self.query("get_tree")]
        while nodes:
            node = nodes.pop()
            if node.get("app_id") == app_id:
                return node
            nodes += node.get("nodes", []) + node.get("floating_nodes", [])
        return None

    def client_origin(self, app_id):
        """Where sway shows the client area of the window with app_id, in the output layout's
        coordinates (the pixels of scale 1): its container's place plus the window's inside it;
        None until sway has drawn the window's decorations (its border is "none" until then)."""
        node = self.window(app_id)
        if node is None or node["border"] == "none":
            return None
        return (node["rect"]["x"] + node["window_rect"]["x"],
                node["rect"]["y"] + node["window_rect"]["y"])

    def stop(self):
        subprocess.run(["swaymsg", "exit"], env=self.env, capture_output=True)
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.runtime, ignore_errors=True)


class OnSway(unittest.TestCase):
    """Tests that share one headless sway, started for their class."""

    @classmethod
    def setUpClass(cls):
        cls.sway = Sway()

    @classmethod
    def tearDownClass(cls):
        cls.sway.stop()


class KWin:
    """A headless KWin (its virtual backend) at one scale, on a session bus of its own, with
    private runtime, configuration, data and cache directories. kwin_wayland carries a file
    capability that a machine may refuse to execute; a copy without it runs as root. KWin takes
    screenshots, and offers fake input (touches), only to a program that a desktop entry names
    as allowed to: that program is a private copy of Python (the system's Python has a desktop
    entry of its own), which no desktop entry outside this directory names."""

    WIDTH, HEIGHT = 640, 480  # the screen in logical units at the scale KWin starts at

    def __init__(self, socket, scale):
        self.scale = scale
        self.root = tempfile.mkdtemp(prefix="veltrum-kwin-")
        directories = {name: os.path.join(self.root, name)
                       for name in ("bin", "run", "config", "data", "cache")}
        for path in directories.values():
            os.makedirs(path, mode=0o700)
        kwin = os.path.join(directories["bin"], "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), kwin)  # the mode, not the capability
        self.screenshot_client = os.path.join(directories["bin"], "screenshot-client")
        shutil.copy(os.path.realpath(sys.executable), self.screenshot_client)
        applications = os.path.join(directories["data"], "applications")
        os.makedirs(applications)
        with open(os.path.join(applications, "veltrum-test-screenshots.desktop"), "w") as out:
            out.write("[Desktop Entry]\nType=Application\n"
                      "Name=Screenshots and touches of the tests\n"
                      f"Exec={self.screenshot_client}\nNoDisplay=true\n"
                      "X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2\n"
                      "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n")
        bus_file = os.path.join(self.root, "bus")
        environment = {"PATH": "/usr/bin:/bin", "HOME": self.root,
                       "XDG_RUNTIME_DIR": directories["run"],
                       "XDG_CONFIG_HOME": directories["config"],
                       "XDG_DATA_HOME": directories["data"],
                       "XDG_CACHE_HOME": directories["cache"]}
        self.process = subprocess.Popen(
            ["dbus-run-session", "--", "sh", "-c",
             'echo "$DBUS_SESSION_BUS_ADDRESS" > "$0"; exec "$@"', bus_file,
             kwin, "--virtual", f"--socket={socket}", f"--scale={scale}",
             f"--width={self.WIDTH}", f"--height={self.HEIGHT}",
             "--no-lockscreen", "--no-global-shortcuts", "--no-kactivities"],
            env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        path = os.path.join(directories["run"], socket)

        def started():
            return os.path.exists(path) and os.path.exists(bus_file) and \
                os.path.getsize(bus_file) > 0

        if not wait_for(started, 30):
            self.stop()
            raise RuntimeError("KWin did not start")
        with open(bus_file) as bus:
            self.bus = bus.read().strip()
        self.env = dict(os.environ, XDG_RUNTIME_DIR=directories["run"], WAYLAND_DISPLAY=socket,
                        VELTRUM_BACKEND="wayland")
        self.env.pop("DISPLAY", None)
        self.pixels = (round(self.WIDTH * scale), round(self.HEIGHT * scale))

    def set_scale(self, scale):
        """Changes the scale of the screen as the display settings do, through KScreen."""
        subprocess.run(["kscreen-doctor", f"output.1.scale.{scale}"], check=True,
                       capture_output=True, timeout=30,
                       env=dict(self.env, DBUS_SESSION_BUS_ADDRESS=self.bus,
                                QT_QPA_PLATFORM="wayland"))
        self.scale = scale

    def screenshot(self):
        """The whole screen in its pixels."""
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "kwin_screenshot.py")
        logical = [str(round(length / self.scale)) for length in self.pixels]
        shot = subprocess.run(
            [self.screenshot_client, script, self.bus, *logical],
            env=dict(os.environ, PYTHONHOME=sys.base_prefix), check=True,
            capture_output=True).stdout
        return read_ppm(shot)

    def stop(self):
        # dbus-run-session ends when KWin does, and takes its bus daemon along.
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        shutil.rmtree(self.root, ignore_errors=True)
