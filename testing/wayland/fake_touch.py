"""Touches on KWin, through its fake-input protocol (org_kde_kwin_fake_input), which KWin offers
only to a program that a desktop entry names as allowed to (X-KDE-Wayland-Interfaces): this
file runs under the copy of Python that the KWin tests' entry names, and FakeTouchscreen starts
it so. While it runs, KWin's seat has a touchscreen.

Usage: fake_touch.py SOCKET_PATH, then one command a line on standard input, answered by "ok"
once KWin has handled it: "down ID X Y", "motion ID X Y", "up ID", "cancel", X and Y in the
screen's logical units. Each touch ends with a frame, as a touchscreen's do.
"""
import os
import subprocess
import sys

from virtual_pointer import Connection, string, uint

AUTHENTICATE, TOUCH_DOWN, TOUCH_MOTION, TOUCH_UP, TOUCH_CANCEL, TOUCH_FRAME = 0, 4, 5, 6, 7, 8


def fixed(value):
    return uint(round(float(value) * 256) & 0xFFFFFFFF)


def main():
    connection = Connection(sys.argv[1])
    fake = connection.bind("org_kde_kwin_fake_input", 4)
    connection.send(fake, AUTHENTICATE, string("Veltrum's tests"), string("touches for the tests"))
    connection.roundtrip()
    print("ok", flush=True)
    for line in sys.stdin:
        command, *arguments = line.split()
        if command in ("down", "motion"):
            touch_id, x, y = arguments
            opcode = TOUCH_DOWN if command == "down" else TOUCH_MOTION
            connection.send(fake, opcode, uint(int(touch_id)), fixed(x), fixed(y))
        elif command == "up":
            connection.send(fake, TOUCH_UP, uint(int(arguments[0])))
        elif command == "cancel":
            connection.send(fake, TOUCH_CANCEL)
        else:
            raise SystemExit(f"unknown command {command}")
        connection.send(fake, TOUCH_FRAME)
        connection.roundtrip()
        print("ok", flush=True)


class FakeTouchscreen:
    """A touchscreen on a KWin's seat (compositors.KWin), touched at points of its screen in
    logical units, each finger a slot. KWin keeps the touches of a fake touchscreen that went
    away with fingers down, and ignores a new touch with the id of one of them: each touchscreen
    gives its fingers ids of its own."""

    made = 0
    SLOTS = 10  # ids for each touchscreen

    def __init__(self, kwin):
        self.first_id = FakeTouchscreen.made * self.SLOTS
        FakeTouchscreen.made += 1
        socket = os.path.join(kwin.env["XDG_RUNTIME_DIR"], kwin.env["WAYLAND_DISPLAY"])
        self.process = subprocess.Popen(
            [kwin.screenshot_client, os.path.abspath(__file__), socket],
            env=dict(os.environ, PYTHONHOME=sys.base_prefix), stdin=subprocess.PIPE,
            stdout=subprocess.PIPE, text=True)
        self.answer()

    def answer(self):
        if self.process.stdout.readline().strip() != "ok":
            raise RuntimeError(f"the fake touchscreen ended with status {self.process.wait()}")

    def command(self, *words):
        self.process.stdin.write(" ".join(str(word) for word in words) + "\n")
        self.process.stdin.flush()
        self.answer()

    def touch_down(self, x, y, slot=0):
        self.command("down", self.first_id + slot, x, y)

    def touch_motion(self, x, y, slot=0):
        self.command("motion", self.first_id + slot, x, y)

    def touch_up(self, slot=0):
        self.command("up", self.first_id + slot)

    def tap(self, x, y, slot=0):
        self.touch_down(x, y, slot)
        self.touch_up(slot)

    def cancel(self):
        self.command("cancel")

    def close(self):
        """Ends the touchscreen, and with it the touches still down."""
        self.process.stdin.close()
        self.process.wait(timeout=10)


if __name__ == "__main__":
    main()
