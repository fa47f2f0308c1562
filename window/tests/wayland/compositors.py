"""What the tests of the program on real Wayland compositors share: waiting while the screen
reader's events are handled, the program under test seen through AT-SPI, screenshots as pixels,
and headless compositors, each in a private runtime directory.
"""
import os
import pwd
import shutil
import subprocess
import tempfile
import time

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


def client_area(image):
    """The rows of the window's client area: the bounding box of the form's colour."""
    _, _, rows = image
    ys = [y for y, row in enumerate(rows) if CREAM in row]
    xs = [x for row in rows for x, pixel in enumerate(row) if pixel == CREAM]
    left, right = min(xs), max(xs)
    return [row[left:right + 1] for row in rows[ys[0]:ys[-1] + 1]]


def as_ppm(path):
    return subprocess.run(["convert", path, "-alpha", "off", "-depth", "8", "ppm:-"], check=True,
                          capture_output=True).stdout


class Program:
    """The program under test, with a screen reader's view of its controls."""

    def __init__(self, program, env):
        self.process = subprocess.Popen([program], env=env, stderr=subprocess.PIPE)
        self.app = wait_for(self.find_application)

    def find_application(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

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
        return errors.decode()


class Weston:
    """A headless weston at one scale, in a runtime directory of its own."""

    def __init__(self, socket, scale):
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
             f"--socket={socket}", "--width=480", "--height=400", f"--scale={scale}",
             "--idle-time=0", "--debug"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        path = os.path.join(self.runtime, socket)
        if not wait_for(lambda: os.path.exists(path), 10):
            raise RuntimeError("weston did not start")

    def screenshot(self):
        subprocess.run(["weston-screenshooter"], env=self.env, cwd=self.runtime, check=True,
                       capture_output=True)
        shot = next(name for name in os.listdir(self.runtime) if name.endswith(".png"))
        return read_ppm(as_ppm(os.path.join(self.runtime, shot)))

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
    # (it comes in the keyboard's enter event): wtype waits until its keyboard is there.
    KEYBOARD_SETTLES = ["-s", "300"]

    def keys(self, *arguments):
        subprocess.run(["wtype", *self.KEYBOARD_SETTLES, *arguments], env=self.env, check=True)

    def typing(self, *arguments):
        """wtype running: its keyboard stays with the seat until it ends."""
        return subprocess.Popen(["wtype", *self.KEYBOARD_SETTLES, *arguments], env=self.env)

    def command(self, *arguments):
        subprocess.run(["swaymsg", *arguments], env=self.env, check=True, capture_output=True)

    def stop(self):
        subprocess.run(["swaymsg", "exit"], env=self.env, capture_output=True)
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.runtime, ignore_errors=True)
