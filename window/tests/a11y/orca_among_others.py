"""Starts Debian's Orca as /usr/bin/orca does, with the same arguments, beside any other Orca of
the same user. The launcher itself refuses to start while a process of the user is named orca
(with --replace it kills them all), and names itself orca, so that the user's own Orca would then
refuse to start. Each test's Orca speaks on a bus of its own, so none needs to know the others.

Usage: orca_among_others.py ORCA_ARGUMENTS...
"""
import runpy
import sys

LAUNCHER = "/usr/bin/orca"

launcher = runpy.run_path(LAUNCHER, run_name="orca_launcher")["main"].__globals__
for name in ("otherOrcas", "setProcessName", "main"):
    if name not in launcher:
        sys.exit(f"{LAUNCHER} has no {name}(): not the Orca this test knows")
launcher["otherOrcas"] = lambda: []
launcher["setProcessName"] = lambda name: None
sys.exit(launcher["main"]())
