"""Cursor themes made for a test, and the cursors a Wayland client showed from one, read from the
client's own protocol log (WAYLAND_DEBUG=1).

A theme is a folder <path>/<theme>/cursors/ of Xcursor files: a header and a table of contents,
then one image chunk for each nominal size, each a header and width x height ARGB pixels.
"""
import os
import re
import struct

XCURSOR_IMAGE = 0xFFFD0002


def xcursor(images):
    """An Xcursor file of (nominal size, width, hotspot x, hotspot y) square images."""
    header = struct.pack("<4sIII", b"Xcur", 16, 0x10000, len(images))
    position = len(header) + 12 * len(images)
    table, chunks = b"", b""
    for size, width, x, y in images:
        table += struct.pack("<III", XCURSOR_IMAGE, size, position + len(chunks))
        chunks += struct.pack("<9I", 36, XCURSOR_IMAGE, size, 1, width, width, x, y, 0)
        chunks += b"\xff\x00\x00\x00" * (width * width)
    return header + table + chunks


def write_theme(path, theme, cursors):
    """Writes the theme: cursors maps a cursor's name to its images, as xcursor takes them."""
    folder = os.path.join(path, theme, "cursors")
    os.makedirs(folder)
    for name, images in cursors.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(xcursor(images))


def cursors_shown(log):
    """The cursors the client set, in order, each (buffer width, hotspot x, hotspot y): the
    hotspot as set_cursor gives it, in the surface's coordinates."""
    buffer_width, attached, shown = {}, {}, []
    for line in log.splitlines():
        created = re.search(r"create_buffer\(new id wl_buffer@(\d+), \d+, (\d+),", line)
        attach = re.search(r"(wl_surface@\d+)\.attach\(wl_buffer@(\d+),", line)
        cursor = re.search(r"set_cursor\(\d+, (wl_surface@\d+), (-?\d+), (-?\d+)\)", line)
        if created:
            buffer_width[created[1]] = int(created[2])
        elif attach:
            attached[attach[1]] = buffer_width.get(attach[2])
        elif cursor:
            shown.append((attached.get(cursor[1]), int(cursor[2]), int(cursor[3])))
    return shown
