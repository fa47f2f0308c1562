"""What Debian 12's screen reader, Orca 43, says of the program: the end of a run and the browser's
steps, heard without moving the focus, once each.

Usage: orca_test.py PROGRAM, on a private session bus (dbus-run-session). The test starts its
own X server, accessibility bus, window manager and Orca, speaking to nothing: Orca writes every
utterance to its debug log as a SPEECH OUTPUT line, which the test reads back. Keys come from
xdotool, as from a keyboard. Everything is waited for by polling, with generous limits, so that a
loaded machine makes the test slower, not wrong.
"""
import json
import os
import pty
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

PROGRAM = sys.argv[1]
ORCA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "orca_among_others.py")

# "SPEECH OUTPUT: 'Start push button.' {...}": the utterance, then the voice.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)? ?\{")
SQUARE = re.compile(r"^Square (\d+): ")


def poll(condition, timeout, interval=0.1):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(interval)
    return condition()


class Session:
    """An X server with a window manager, the accessibility bus and Orca logging to a file."""

    def __init__(self):
        self.directory = tempfile.mkdtemp(prefix="veltrum-orca-")
        self.processes = []
        self.lock = threading.Lock()
        self.received = []
        # The whole log is kept where VELTRUM_ORCA_LOG names, else with the session.
        self.log = os.environ.get("VELTRUM_ORCA_LOG") or os.path.join(self.directory, "orca.log")
        try:
            self.start_up()
        except BaseException:
            self.close()  # no X server or Orca left behind by a failed start
            raise

    def start_up(self):
        read, write = os.pipe()
        # A held key repeats after a quarter of a second, so that a hold repeats surely, on a
        # loaded machine too.
        self.start(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                    "-nolisten", "tcp", "-ardelay", "250", "-arinterval", "40"],
                   pass_fds=(write,))
        os.close(write)
        with os.fdopen(read) as displays:
            number = displays.readline().strip()
        self.env = dict(os.environ, DISPLAY=":" + number, HOME=self.directory,
                        XDG_CONFIG_HOME=os.path.join(self.directory, "config"),
                        XDG_DATA_HOME=os.path.join(self.directory, "data"),
                        XDG_CACHE_HOME=os.path.join(self.directory, "cache"),
                        GSETTINGS_BACKEND="memory",
                        # All on this X server, even when the test runs on a Wayland desktop.
                        VELTRUM_BACKEND="x11", GDK_BACKEND="x11")
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately", "--a11y=1"])
        assert poll(self.bus_running, 60), "no accessibility bus"
        self.start(["openbox", "--sm-disable"])
        assert poll(self.window_manager_running, 60), "no window manager"
        prefs = os.path.join(self.directory, "orca")
        os.makedirs(prefs)
        # Orca speaks to nothing: it is given no speech server (it would wait long for one that
        # cannot start), and every utterance still goes to the debug log.
        with open(os.path.join(prefs, "user-settings.conf"), "w") as settings:
            json.dump({"general": {"speechServerFactory": "", "speechFactoryModules": []},
                       "profiles": {"default": {"profile": ["Default", "default"],
                                                "pronunciations": {}, "keybindings": {}}},
                       "pronunciations": {}, "keybindings": {}}, settings)
        # The log goes to a terminal of the test's own, which Orca writes line by line (a file
        # would hold the last lines back until more came). Any other Orca of the user, a screen
        # reader in use or another test's, keeps running.
        terminal, orca_terminal = pty.openpty()
        self.start([sys.executable, ORCA, "--user-prefs", prefs, "--debug-file", "/dev/stdout"],
                   stdout=orca_terminal)
        os.close(orca_terminal)
        self.reader = threading.Thread(target=self.read_log, args=(terminal,), daemon=True)
        self.reader.start()
        assert poll(lambda: "SPEECH: Initialized" in self.text(), 120), \
            "Orca did not start:\n" + self.text()[-2000:]

    def start(self, command, stdout=subprocess.DEVNULL, **options):
        process = subprocess.Popen(command, stdout=stdout, stderr=subprocess.DEVNULL,
                                   env=getattr(self, "env", None), **options)
        self.processes.append(process)
        return process

    def bus_running(self):
        return subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
             "string:org.a11y.Bus"], capture_output=True, text=True).stdout.find("true") >= 0

    def window_manager_running(self):
        return "window id" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True,
            env=self.env).stdout

    def close(self):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        shutil.rmtree(self.directory, ignore_errors=True)

    def read_log(self, terminal):
        with open(self.log, "wb") as log:
            while True:
                try:
                    chunk = os.read(terminal, 65536)
                except OSError:  # Orca has gone
                    chunk = b""
                if not chunk:
                    break
                log.write(chunk)
                log.flush()
                with self.lock:
                    self.received.append(chunk)
        os.close(terminal)

    def text(self):
        with self.lock:
            return b"".join(self.received).decode(errors="replace")

    def utterances(self):
        return SPEECH.findall(self.text())

    def keys(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "100", *keys], env=self.env, check=True)

    def click_left_arrow(self):
        window = subprocess.run(["xdotool", "search", "--sync", "--name", "^Veltrum$"],
                                env=self.env, check=True, capture_output=True, text=True)
        # The middle of the left arrow, in the window's client area at 96 dpi.
        subprocess.run(["xdotool", "mousemove", "--window", window.stdout.split()[0], "68", "141",
                        "click", "1"], env=self.env, check=True)

    def hold(self, key, seconds):
        subprocess.run(["xdotool", "keydown", "alt", "keydown", key], env=self.env, check=True)
        time.sleep(seconds)
        subprocess.run(["xdotool", "keyup", key, "keyup", "alt"], env=self.env, check=True)

    def said_after(self, start, quiet=2.0, timeout=60.0, until=None):
        """The utterances after the first start of them, once Orca has said nothing new for quiet
        seconds (and, if given, until holds for them)."""
        end = time.monotonic() + timeout
        count, since = -1, time.monotonic()
        while time.monotonic() < end:
            said = self.utterances()[start:]
            if len(said) != count:
                count, since = len(said), time.monotonic()
            elif time.monotonic() - since >= quiet and (until is None or until(said)):
                return said
            time.sleep(0.1)
        return self.utterances()[start:]


def square_lines():
    listed = subprocess.run([PROGRAM, "--list"], capture_output=True, text=True, check=True)
    return listed.stdout.splitlines()


def spoken_square(number, line):
    """The message of square number (counted from 1) whose cells line lists row by row."""
    cells = line.split()
    rows = [" ".join(cells[row * 4:row * 4 + 4]) for row in range(4)]
    return f"Square {number}: " + ", ".join(rows)


class Orca(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.squares = square_lines()
        cls.session = Session()
        cls.program = cls.session.start([PROGRAM])
        # The window opens with the focus on Start, and Orca says so.
        said = poll(lambda: any("Start" in u for u in cls.session.utterances()), 120)
        if not said:
            cls.session.close()  # tearDownClass does not follow a failed setUpClass
            raise AssertionError(
                "Orca never spoke of the window:\n" + "\n".join(cls.session.utterances()))

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def squares_said(self, said):
        """The utterances about squares, without the full stop that Orca adds."""
        return [u.rstrip(".") for u in said if SQUARE.match(u)]

    def test_a_run_a_step_from_start_a_held_key_and_a_click_on_an_arrow_are_said_once(self):
        session = self.session
        # After Start, the result once, unasked.
        start = len(session.utterances())
        session.keys("Return")
        said = session.said_after(start, until=lambda said: any(
            "Found 880 magic squares" in u for u in said))
        print("run:", said)
        self.assertEqual(len([u for u in said if "Found 880 magic squares" in u]), 1, said)
        result = next(u for u in said if "Found 880 magic squares" in u)
        self.assertRegex(result, r"^Found 880 magic squares, Elapsed time +[0-9.]+ sec\.?$")

        # A step from Start: one utterance naming the square.
        for key, number in (("alt+Left", 879), ("alt+Right", 880)):
            start = len(session.utterances())
            session.keys(key)
            said = session.said_after(start, until=lambda said: self.squares_said(said))
            print(key + ":", said)
            self.assertEqual(self.squares_said(said),
                             [spoken_square(number, self.squares[number - 1])], said)

        # Alt+Right held for two seconds from the first square (a margin for a loaded machine,
        # where the keys reach the program late): the square shown at the end is spoken, and at
        # most one more before it.
        start = len(session.utterances())
        session.keys("alt+Home")
        said = session.said_after(start, until=lambda said: self.squares_said(said))
        self.assertEqual(self.squares_said(said), [spoken_square(1, self.squares[0])], said)
        start = len(session.utterances())
        session.hold("Right", 2.0)
        said = session.said_after(start, until=lambda said: self.squares_said(said))
        print("held alt+Right:", said)
        squares = self.squares_said(said)
        self.assertGreaterEqual(len(squares), 1, said)
        self.assertLessEqual(len(squares), 2, said)
        last = int(SQUARE.match(squares[-1]).group(1))
        self.assertGreater(last, 2, "the key did not repeat")
        self.assertEqual(squares[-1], spoken_square(last, self.squares[last - 1]))

        # A click on the left arrow: the arrows take no focus (as the system's own arrows), so
        # the focus stays where it was and the step is said as the square shown, once.
        start = len(session.utterances())
        session.click_left_arrow()
        said = session.said_after(start, until=lambda said: self.squares_said(said))
        print("click on the left arrow:", said)
        self.assertEqual(self.squares_said(said),
                         [spoken_square(last - 1, self.squares[last - 2])], said)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
