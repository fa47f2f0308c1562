"""The program as a user meets it on GNOME Shell 43 (headless, testing/wayland/gnome_shell.py), as
program_bench measures it on X11 and sway: milliseconds from the start of the process to its
first frame on the screen (median of several starts), and the peak resident memory of a whole run
(Start, the 880 squares drawn, a browser step, the close).

The first frame is the first screenshot of one row of the monitor that shows the window instead
of the desktop, counted from when that screenshot was asked for, so a figure is late by at most
the time one such screenshot takes, which is printed beside it. Start and the step are
taps, the close is Alt+F4; the memory is the process's own peak (VmHWM), read until it ends.

Usage: dbus-run-session -- python3 bench/gnome_bench.py PATH_TO_VELTRUM [STARTS]
(scripts/bench-gnome.sh runs it so).
"""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "testing",
                                "wayland"))
from compositors import QUIET_PLACE, settled_client_origin, wait_for  # noqa: E402
from gnome_shell import GnomeShell  # noqa: E402

START, LEFT_ARROW = (40, 16), (66, 141)  # places in the client area at scale 1
KEY_ALT_L, KEY_F4 = 0xFFE9, 0xFFC1


def peak_memory_mb(pid):
    """The process's peak resident memory so far (VmHWM), which, unlike the rusage of a child
    of this large Python, counts nothing from before the program's exec."""
    with open(f"/proc/{pid}/status") as status:
        line = next(line for line in status if line.startswith("VmHWM:"))
    return int(line.split()[1]) / 1024


def measure_once(shell, program):
    """The first frame (ms), the time one row's screenshot takes (ms) and the peak memory of a
    run (MB). The row watched crosses the window wherever mutter puts it: centred, or at the
    top left below the top bar."""
    watched = 250
    desktop = shell.row(watched)
    begin = time.monotonic()
    process = subprocess.Popen([program], env=shell.env, stderr=subprocess.DEVNULL)
    shots = []
    while True:
        asked = time.monotonic()
        shown = shell.row(watched) != desktop
        shots.append(time.monotonic() - asked)
        if shown or asked - begin > 10:
            break
    if not shown:
        process.kill()
        process.wait()
        raise RuntimeError("the window did not appear")
    first_frame_ms = (asked - begin) * 1000
    origin = settled_client_origin(shell.screenshot)
    # mutter may place the window anew at its first touch: a tap where it does nothing settles it.
    shell.tap(origin[0] + QUIET_PLACE[0], origin[1] + QUIET_PLACE[1])
    origin = settled_client_origin(shell.screenshot)
    shell.tap(origin[0] + START[0], origin[1] + START[1])
    time.sleep(1)  # the run takes a tenth of that
    shell.tap(origin[0] + LEFT_ARROW[0], origin[1] + LEFT_ARROW[1])
    time.sleep(0.2)
    peak = peak_memory_mb(process.pid)
    shell.session_call("NotifyKeyboardKeysym", "(ub)", KEY_ALT_L, True)
    shell.key(KEY_F4)
    shell.session_call("NotifyKeyboardKeysym", "(ub)", KEY_ALT_L, False)
    while process.poll() is None:  # the close's own memory until the program ends
        try:
            peak = max(peak, peak_memory_mb(process.pid))
        except (OSError, StopIteration):  # gone meanwhile
            pass
        time.sleep(0.002)
    if process.returncode != 0:
        raise RuntimeError(f"the program ended with status {process.returncode}")
    if not wait_for(lambda: shell.row(watched) == desktop, 5):
        raise RuntimeError("the window stayed on the screen")
    return first_frame_ms, statistics.median(shots) * 1000, peak


def main():
    program = sys.argv[1]
    starts = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    shell = GnomeShell("wayland-veltrum-bench")
    try:
        figures = [measure_once(shell, program) for _ in range(starts)]
    finally:
        shell.stop()
    first_frames, shots, peaks = zip(*figures)
    print(f"gnome   start-up to the first frame: median {statistics.median(first_frames):.1f} ms"
          f" of {starts} starts (range {min(first_frames):.1f} to {max(first_frames):.1f} ms;"
          f" a row's screenshot takes {statistics.median(shots):.1f} ms)")
    print(f"gnome   peak resident memory of a run: median {statistics.median(peaks):.1f} MB,"
          f" largest {max(peaks):.1f} MB")


if __name__ == "__main__":
    main()
