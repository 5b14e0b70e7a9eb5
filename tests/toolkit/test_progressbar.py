"""The progress bar in a real window: how its attributes read texts, clamp, read
back and draw, and its natural size."""
import os
import re
import subprocess
import sys
import unittest

from gui import wait_until
from recorded import start_for

# Steps applied one after another to one bar: the Lua text of the step, then
# min, max and value as the bar reads them back, then the fraction drawn.
STEPS = [
    ("", 0, 1, 0, 0.0),
    ("bar.max = 3", 0, 3, 0, 0.0),
    ("bar.value = '2'", 0, 3, 2, 2 / 3),
    ("bar.value = '  1.5xyz'", 0, 3, 1.5, 0.5),
    ("bar.value = 'abc'", 0, 3, 1.5, 0.5),
    ("bar.value = ''", 0, 3, 1.5, 0.5),
    ("bar.value = 7", 0, 3, 3, 1.0),
    ("bar.value = '-2'", 0, 3, 0, 0.0),
    ("bar.value = 2; bar.value = nil", 0, 3, 0, 0.0),
    ("bar.min = '1'; bar.value = '2'", 1, 3, 2, 0.5),
    # Moving the range clamps the value but leaves the drawing until the value is set.
    ("bar.max = '1.5e0'", 1, 1.5, 1.5, 0.5),
    ("bar.value = bar.value", 1, 1.5, 1.5, 1.0),
    ("bar.max = 'junk'; bar.min = '.'", 1, 1.5, 1.5, 1.0),
    ("bar.min = '+1.5'; bar.value = 1.5", 1.5, 1.5, 1.5, 0.0),
    ("bar.min = '0x10'; bar.value = '.375'", 0, 1.5, 0.375, 0.25),
    ("bar.max = '1e400'; bar.min = 'inf'; bar.value = 'nan'", 0, 1.5, 0.375, 0.25),
    ("bar.min = '\\t\\n-0.5 and more'; bar.value = -1", -0.5, 1.5, -0.5, 0.0),
    ("bar.min = 2; bar.value = 1", 2, 1.5, 2, 0.0),
    ("bar.min = 0; bar.max = 100; bar.value = 0; bar.max = tostring(3); bar.value = 1", 0, 3, 1, 1 / 3),
]


def fixed(number):
    return b"%.18f" % number


class ProgressBar(unittest.TestCase):
    def setUp(self):
        self.host, self.window = start_for(self, "toolkit_progressbar", "Progress test")
        self.app = self.host.app
        self.bar, self.wide = self.app.find_all("progress bar", within=self.window)

    def apply(self, text):
        with open(os.path.join(self.host.folder, "step.lua"), "w") as f:
            f.write(text)
        count = len(self.host.lines()) + 1
        self.app.click(self.app.find("push button", "Apply", within=self.window))
        return self.host.wait_lines(count)[-1]

    def test_steps(self):
        for text, low, high, value, fraction in STEPS:
            with self.subTest(text):
                self.assertEqual(self.apply(text), b" ".join(map(fixed, (low, high, value))))
                self.assertAlmostEqual(self.app.value_of(self.bar), fraction, places=9)

    def pixel(self, x, y):
        """The colour on the screen at (x, y), as (red, green, blue)."""
        out = subprocess.run(["import", "-window", "root", "-crop", "1x1+%d+%d" % (x, y), "-depth", "8", "txt:-"],
                             check=True, capture_output=True, text=True).stdout
        return tuple(int(v) for v in re.search(r"\((\d+),(\d+),(\d+)", out).groups())

    def test_a_long_callback_shows_the_bar_and_takes_no_input(self):
        x, y, width, height = self.app.extents(self.bar)
        filled = (x + width // 4, y + height // 2)
        empty = (x + 3 * width // 4, y + height // 2)
        trough = self.pixel(*filled)
        self.assertEqual(self.pixel(*empty), trough)
        # Found and measured now: while the callback runs, the program answers no
        # accessibility request, so the click goes straight to the screen.
        px, py, pw, ph = self.app.extents(self.app.find("push button", "Poke", within=self.window))
        count = len(self.host.lines())
        self.app.click(self.app.find("push button", "Run", within=self.window))
        wait_until(lambda: self.pixel(*filled) != trough, what="the half-full bar on the screen")
        self.assertEqual(self.pixel(*empty), trough)
        # Nothing recorded yet: the callback is still at work.
        self.assertEqual(self.host.lines()[count:], [])
        self.app.click_at(px + pw // 2, py + ph // 2)
        self.app.screenshot("progressbar_while_running")
        self.assertEqual(self.host.wait_lines(count + 1)[count:count + 1], [b"ran"])
        # Events are handled in order: a poke kept from the run would come before this.
        applied = self.apply("")
        self.assertEqual(self.host.lines()[count:], [b"ran", applied])

    def test_max_reads_as_fixed_point(self):
        self.assertEqual(self.apply("bar.max = 3"), b"0.000000000000000000 3.000000000000000000 0.000000000000000000")

    def test_natural_size_and_expand(self):
        _, _, width, height = self.app.extents(self.bar)
        self.assertEqual((width, height), (200, 30))
        _, _, wide_width, wide_height = self.app.extents(self.wide)
        _, _, label_width, _ = self.app.extents(self.app.find("label", within=self.window))
        self.assertEqual((wide_width, wide_height), (label_width, 30))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
