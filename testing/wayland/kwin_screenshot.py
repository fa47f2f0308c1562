"""Writes a screenshot of a KWin's screen to standard output as a binary PPM.

Usage: kwin_screenshot.py BUS WIDTH HEIGHT, BUS the address of the session bus KWin serves,
WIDTH and HEIGHT the screen in logical units. KWin answers only a program that a desktop entry
with X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2 names: run this under the copy of
Python that the test's entry names. The image comes in screen pixels through a pipe, as 32-bit
pixels in memory order B, G, R, A.
"""
import os
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

ARGB32_FORMATS = (4, 5, 6)  # QImage's RGB32, ARGB32, ARGB32_Premultiplied


def capture(address, width, height):
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
        Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    read, write = os.pipe()
    fds = Gio.UnixFDList.new()
    index = fds.append(write)
    os.close(write)
    options = {"native-resolution": GLib.Variant("b", True)}
    reply, _ = bus.call_with_unix_fd_list_sync(
        "org.kde.KWin.ScreenShot2", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
        "CaptureArea", GLib.Variant("(iiuua{sv}h)", (0, 0, width, height, options, index)),
        GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE, 20000, fds, None)
    info = reply.unpack()[0]
    if info.get("type") != "raw" or info.get("format") not in ARGB32_FORMATS:
        raise RuntimeError(f"an image KWin wrote in a form not read here: {info}")
    size = info["stride"] * info["height"]
    data = bytearray()
    with os.fdopen(read, "rb") as pipe:
        while len(data) < size:
            chunk = pipe.read(size - len(data))
            if not chunk:
                raise RuntimeError("the screenshot ended early")
            data += chunk
    return info["width"], info["height"], info["stride"], data


def as_ppm(width, height, stride, data):
    rgb = bytearray(width * height * 3)
    for y in range(height):
        row = data[y * stride:y * stride + width * 4]
        out = memoryview(rgb)[y * width * 3:(y + 1) * width * 3]
        out[0::3], out[1::3], out[2::3] = row[2::4], row[1::4], row[0::4]
    return b"P6\n%d %d\n255\n" % (width, height) + bytes(rgb)


if __name__ == "__main__":
    shot = capture(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]))
    sys.stdout.buffer.write(as_ppm(*shot))
