"""The page's font as made at build time: renamed as the IPA Font License asks, holding every
character the program draws and no other, with the original's metrics, its licence beside it."""
import os
import pathlib
import sys
import unittest

from fontTools.ttLib import TTFont

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
import make_page_font  # noqa: E402

PAGE = pathlib.Path(os.environ["VELTRUM_PAGE_FONT_DIR"])
SOURCE = pathlib.Path(os.environ["VELTRUM_SOURCE_DIR"])
SUBSET = TTFont(PAGE / make_page_font.FILE_NAME)
ORIGINAL = TTFont(os.environ["VELTRUM_IPAPGOTHIC"])


class Names(unittest.TestCase):
    def test_no_name_of_the_font_or_its_file_says_ipa(self):
        names = [n for n in SUBSET["name"].names if n.nameID in make_page_font.NAMING_IDS]
        self.assertTrue(names)
        for name in names:
            self.assertNotIn("ipa", name.toUnicode().lower(), name)
        self.assertNotIn("ipa", make_page_font.FILE_NAME.lower())
        self.assertEqual(SUBSET["name"].getDebugName(1), "Veltrum Gothic")

    def test_the_licence_and_the_way_to_the_original_come_beside_it(self):
        licence = (PAGE / "LICENSE-font.txt").read_text(encoding="utf-8")
        for words in ("IPA Font License Agreement v1.0", "Article 3 (Restriction)",
                      "IPAフォントライセンスv1.0", "construed under the laws of Japan"):
            self.assertIn(words, licence)
        note = (PAGE / "README-font.txt").read_text(encoding="utf-8")
        self.assertIn("ipagp.ttf", note)
        self.assertIn("make_page_font.py", note)
        self.assertIn("IPA Font License Agreement v1.0", note)


class Characters(unittest.TestCase):
    # What the window shows, among it the elapsed time in each locale's decimal character.
    SHOWN = ["Start", "Panel1", "N= 880", "Found 880 magic squares", "Elapsed time  0.021 sec",
             "Elapsed time  0,021 sec", "Elapsed time  0\u066b021 sec", "OK",
             "Square 5: 1 12 13 8, 15 6 3 10", "std::bad_alloc"]

    def test_it_has_every_character_the_window_shows_that_the_original_has(self):
        subset, original = SUBSET.getBestCmap(), ORIGINAL.getBestCmap()
        for text in self.SHOWN:
            for c in text:
                self.assertEqual(ord(c) in subset, ord(c) in original, (text, c))

    def test_it_has_the_drawn_characters_and_no_others(self):
        sources = [p for d in ("search", "ui", "ui/web", "window") for p in (SOURCE / d).glob("*.cpp")]
        drawn = {ord(c) for c in make_page_font.drawn_characters(sources)}
        self.assertEqual(set(SUBSET.getBestCmap()), drawn & set(ORIGINAL.getBestCmap()))

    def test_string_literals_are_read_past_comments_escapes_and_character_literals(self):
        source = '''// "not" drawn
        a = "Found \\"880\\"";  /* "nor" this */ b = '"'; c = "\u00b5s";
        '''
        self.assertEqual(make_page_font.string_literals(source), ['Found "880"', "\u00b5s"])


class Metrics(unittest.TestCase):
    def test_the_line_box_and_the_advances_are_the_originals(self):
        for table, fields in (("head", ["unitsPerEm"]), ("hhea", ["ascent", "descent", "lineGap"]),
                              ("OS/2", ["usWinAscent", "usWinDescent", "sTypoAscender",
                                        "sTypoDescender", "sTypoLineGap"])):
            for field in fields:
                self.assertEqual(getattr(SUBSET[table], field), getattr(ORIGINAL[table], field),
                                 (table, field))
        subset, original = SUBSET.getBestCmap(), ORIGINAL.getBestCmap()
        for c, glyph in subset.items():
            self.assertEqual(SUBSET["hmtx"][glyph][0], ORIGINAL["hmtx"][original[c]][0], chr(c))

    def test_it_is_woff2_and_a_small_part_of_the_pages_budget(self):
        path = PAGE / make_page_font.FILE_NAME
        self.assertEqual(path.read_bytes()[:4], b"wOF2")
        size = path.stat().st_size
        print(f"{make_page_font.FILE_NAME}: {size} bytes", file=sys.stderr)
        self.assertLess(size, 50_000)


if __name__ == "__main__":
    unittest.main()
