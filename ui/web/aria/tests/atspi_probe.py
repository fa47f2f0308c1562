"""What a screen reader on Linux reads of the mirror, through AT-SPI2 (pyatspi), for
aria_mirror_atspi_test.mjs.

Usage: atspi_probe.py tree          prints the mirror's landmark and all below it as JSON
       atspi_probe.py live SECONDS  prints "ready", then for SECONDS each text that a live region
                                    adds, as a JSON string a line: what Orca presents unasked
"""
import json
import sys

import pyatspi
from gi.repository import GLib


def attributes(node):
    try:
        return dict(a.split(":", 1) for a in node.getAttributes())
    except Exception:
        return {}


def text_of(node):
    try:
        return node.queryText().getText(0, -1)
    except Exception:
        return node.name


def describe(node):
    entry = {"role": node.getRoleName(), "name": node.name,
             "states": sorted(pyatspi.stateToString(s) for s in node.getState().getStates()
                              if s in (pyatspi.STATE_FOCUSED, pyatspi.STATE_FOCUSABLE,
                                       pyatspi.STATE_SELECTED)),
             "live": attributes(node).get("container-live", "")}
    try:
        value = node.queryValue()
        entry["value"] = [value.minimumValue, value.currentValue, value.maximumValue]
        entry["valuetext"] = attributes(node).get("valuetext", "")
    except NotImplementedError:
        pass
    if node.childCount == 0:
        entry["text"] = text_of(node)
    entry["children"] = [describe(node.getChildAtIndex(i)) for i in range(node.childCount)]
    return entry


def find(node, match):
    try:
        if match(node):
            return node
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:  # an application that has just left the bus
        return None
    for child in children:
        found = find(child, match) if child is not None else None
        if found is not None:
            return found
    return None


def tree():
    desktop = pyatspi.Registry.getDesktop(0)
    landmark = find(desktop, lambda n: n.getRoleName() == "landmark" and n.name == "Veltrum")
    print(json.dumps(describe(landmark) if landmark is not None else None))


def live(seconds):
    def added(event):
        if attributes(event.source).get("container-live") in ("polite", "assertive"):
            print(json.dumps(text_of(event.any_data)), flush=True)

    pyatspi.Registry.registerEventListener(added, "object:children-changed:add")
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    GLib.idle_add(lambda: print("ready", flush=True) and False)
    pyatspi.Registry.start()


if __name__ == "__main__":
    tree() if sys.argv[1] == "tree" else live(float(sys.argv[2]))
