#!/usr/bin/python3
"""Makes the page's font: the characters the program draws, cut from IPAPGothic and renamed as
its licence asks of a derived font, as woff2, with the licence text, a note on how to get the
original, and the metrics the browser backend lays text out by (a C++ source)."""
import argparse
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Veltrum Gothic"
POSTSCRIPT_NAME = "VeltrumGothic-Regular"
FILE_NAME = "veltrum-gothic.woff2"
# The decimal characters that the browsers' locales use (ICU, as Node's Intl.NumberFormat gives
# them for every locale of glibc's list): full stop, comma, the Arabic decimal separator.
DECIMAL_CHARACTERS = ".,\u066b"
# The name records that name the font; the others (copyright, licence) keep the original's words.
NAMING_IDS = (1, 3, 4, 6, 16, 17, 18, 21, 22, 25)


def string_literals(source):
    """The contents of the C++ string literals in source, comments skipped."""
    literals, i = [], 0
    while i < len(source):
        if source.startswith("//", i):
            i = source.find("\n", i) % (len(source) + 1) or len(source)
        elif source.startswith("/*", i):
            i = source.find("*/", i + 2) + 2 or len(source)
        elif source[i] in "\"'":
            quote, j, text = source[i], i + 1, []
            while j < len(source) and source[j] != quote:
                if source[j] == "\\":
                    j += 1
                text.append(source[j])
                j += 1
            if quote == '"':
                literals.append("".join(text))
            i = j + 1
        else:
            i += 1
    return literals


def drawn_characters(sources):
    """Printable ASCII, the locales' decimal characters and every character of the sources'
    string literals: all the text the program can draw comes from these."""
    characters = {chr(c) for c in range(0x20, 0x7F)} | set(DECIMAL_CHARACTERS)
    for path in sources:
        for literal in string_literals(pathlib.Path(path).read_text(encoding="utf-8")):
            characters |= {c for c in literal if c.isprintable()}
    return characters


def rename(font, version):
    names = {1: FAMILY, 2: "Regular", 3: f"{FAMILY} {version}", 4: FAMILY, 6: POSTSCRIPT_NAME,
             10: "The characters of the Veltrum program, cut from IPAPGothic " + version}
    table = font["name"]
    table.names = [n for n in table.names if n.nameID not in NAMING_IDS + (10,)]
    for name_id, text in names.items():
        table.setName(text, name_id, 3, 1, 0x409)
        table.setName(text, name_id, 1, 0, 0)


def subset_font(original, characters):
    options = subset.Options()
    options.layout_features = []  # the page lays out plain horizontal text, glyph by glyph
    options.drop_tables += ["vhea", "vmtx", "GDEF", "GSUB"]
    options.hinting = False  # the browser renders smoothed outlines without the font's hints
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    font = TTFont(original)
    version = font["name"].getDebugName(5).replace("Version ", "")
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in characters])
    subsetter.subset(font)
    rename(font, version)
    font.flavor = "woff2"
    return font


def licence_text(copyright_file):
    """The IPA Font License paragraph of the Debian copyright file, as plain text."""
    lines, inside = [], False
    for line in pathlib.Path(copyright_file).read_text(encoding="utf-8").splitlines():
        if line.startswith("License:"):
            # The Files paragraphs name the licence too; its text stands in its own paragraph.
            if lines:
                break
            inside = line.strip() == "License: IPA-1"
            continue
        if inside and line.startswith(" "):
            lines.append("" if line.strip() == "." else line[1:])
    if not lines:
        sys.exit(f"{copyright_file}: no IPA-1 licence text")
    return "\n".join(lines).strip() + "\n"


def notice(version):
    return f"""{FAMILY} ({FILE_NAME}) is a derived program of IPAPGothic {version} under the
IPA Font License Agreement v1.0, whose text is in LICENSE-font.txt beside it: the characters
that the Veltrum page draws, cut from IPAPGothic with fontTools and renamed, since the licence
lets no derived font use the original's name. It is licensed under the same agreement. It is
made from the original by ui/web/font/make_page_font.py of Veltrum's sources, which makes it
again from any copy of ipagp.ttf; no other file goes into it.

To replace it with the original program: get IPAPGothic (ipagp.ttf) from the IPA Font package
(the Debian package fonts-ipafont-gothic installs it as
/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf, or download IPAfont00303.zip from the
Japanese Character Information Technology Promotion Council, moji.or.jp/ipafont), and serve it
in place of {FILE_NAME}, under the licence, unchanged and under its own name. The page then
asks for the font family "IPAPGothic" instead of "{FAMILY}".
"""


def metrics_source(font, characters):
    cmap = font.getBestCmap()
    advances = sorted((c, font["hmtx"][cmap[c]][0]) for c in map(ord, characters) if c in cmap)
    os2 = font["OS/2"]
    rows = "\n".join(f"    {{0x{c:04X}, {a}}}," for c, a in advances)
    return f"""// Made by ui/web/font/make_page_font.py from the font: do not edit.
#include "ui/web/font/PageFont.h"

namespace ui::web {{

const PageFontFace PageFont{{"{FAMILY}", "{FILE_NAME}", {font["head"].unitsPerEm}, {os2.usWinAscent}, {os2.usWinDescent}}};

const GlyphAdvance PageFontAdvances[] = {{
{rows}
}};
const std::size_t PageFontAdvanceCount = {len(advances)};

}}  // namespace ui::web
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--font", required=True, help="the original, ipagp.ttf")
    parser.add_argument("--copyright", required=True, help="its Debian copyright file")
    parser.add_argument("--out", required=True, help="the folder for the page's files")
    parser.add_argument("--metrics", required=True, help="the C++ source to write")
    parser.add_argument("sources", nargs="+", help="the sources whose text the program draws")
    args = parser.parse_args()
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    characters = drawn_characters(args.sources)
    font = subset_font(args.font, characters)
    font.save(out / FILE_NAME)
    version = TTFont(args.font)["name"].getDebugName(5).replace("Version ", "")
    (out / "LICENSE-font.txt").write_text(licence_text(args.copyright), encoding="utf-8")
    (out / "README-font.txt").write_text(notice(version), encoding="utf-8")
    pathlib.Path(args.metrics).write_text(metrics_source(font, characters), encoding="utf-8")


if __name__ == "__main__":
    main()
