"""The window's own title bar as the tests read it from a screenshot: its height, where its
title's room ends, what is drawn on it, and how wide its title must be."""
import subprocess
from collections import Counter

TITLE_BAR_HEIGHT = 37  # at scale 1, its line below included
# At its right end, 6 units from the edge and each other: minimize and close, 24 units each; the
# title's room ends 6 units before them.
BUTTONS_WIDTH = 6 + 24 + 6 + 24 + 6
TITLE_PIXELS = 15  # the title's font at scale 1: 11 points, bold, antialiased
LINE = (191, 184, 177)  # the line below the bar in the light style


def scaled(units, scale):
    """A length in units at the scale in whole pixels, rounded as the program rounds it."""
    return max(1, int(units * scale + 0.5))


def ink_columns(band):
    """The bar's colour (its most common one), and the columns where something is drawn on it."""
    bar = Counter(pixel for row in band for pixel in row).most_common(1)[0][0]
    columns = [x for x in range(len(band[0]))
               if any(max(abs(a - b) for a, b in zip(row[x], bar)) > 64 for row in band)]
    return bar, columns


def symbols(columns):
    """How many runs of adjacent columns there are among columns."""
    return sum(1 for i, x in enumerate(columns) if i == 0 or columns[i - 1] != x - 1)


def title_width(scale):
    """The width of "Veltrum" in the title's font at the scale, rendered apart from the
    program."""
    font = subprocess.run(["fc-match", "-f", "%{file}", "Cantarell,sans-serif:bold"], check=True,
                          capture_output=True, text=True).stdout
    return int(subprocess.run(
        ["convert", "-font", font, "-density", "72", "-pointsize",
         str(scaled(TITLE_PIXELS, scale)), "label:Veltrum", "-trim", "-format", "%w", "info:"],
        check=True, capture_output=True, text=True).stdout)
