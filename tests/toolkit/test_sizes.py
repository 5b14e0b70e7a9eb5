"""Sizes far beyond any screen, in a real window: the font and the character
units are taken up to the largest window X can map, never wrapped round."""
import os
import sys
import unittest

from recorded import start_for

LARGEST = 32767


class Sizes(unittest.TestCase):
    def test_huge_sizes_stop_at_the_largest_window(self):
        cases = [
            # label font, label size, which of the window's width and height it sets
            ("Arial, 720", "9999999x8", 0),
            ("Arial, 1e+20", "8x9999999", 1),
            ("Arial, inf", "9999999x8", 0),
        ]
        for font, size, side in cases:
            with self.subTest(font=font, size=size):
                # At four times the usual resolution a character of the largest font
                # is thousands of pixels tall: the units alone would overflow.
                env = {"LABEL_FONT": font, "LABEL_SIZE": size, "GDK_DPI_SCALE": "4"}
                host, window = start_for(self, "toolkit_sizes", "Sizes test", env)
                self.assertEqual(host.app.extents(window)[2 + side], LARGEST)
                host.app.close_window("Sizes test")
                self.assertEqual(host.app.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
