"""The list box in a real window: rows set from the program, the selection
callback under mouse and keyboard, font and size."""
import sys
import unittest

from recorded import start_for


class ListBox(unittest.TestCase):
    def setUp(self):
        self.host, self.window = start_for(self, "toolkit_list", "List test")
        self.app = self.host.app

    def row(self, text):
        return self.app.find("table cell", text, within=self.window)

    def button(self, title):
        return self.app.find("push button", title, within=self.window)

    def test_selection_reports(self):
        app = self.app
        # Each step: what the user does, then the lines it adds (none: checked by the next step).
        steps = [
            (lambda: app.click(self.row("beta")), [b"beta 2 1"]),
            (lambda: app.click(self.row("beta")), []),
            (lambda: app.press("Down"), [b"beta 2 0", b"gamma 3 1"]),
            (lambda: app.press("Up"), [b"gamma 3 0", b"beta 2 1"]),
            (lambda: app.click(self.row("delta")), [b"beta 2 0", b"delta 4 1"]),
            (lambda: app.click(self.button("Empty")), [b"emptied"]),
            (lambda: app.click(self.button("Fill")), [b"filled"]),
            (lambda: app.click(self.row("two")), [b"two 2 1"]),
            # A row that is not UTF-8 shows with a replacement character and reports its bytes.
            (lambda: app.click(self.row("thr\ufffde")), [b"two 2 0", b"thr\xe9e 3 1"]),
            (lambda: app.press("Up"), [b"thr\xe9e 3 0", b"two 2 1"]),
            # Emptying forgets the reported row: the same row number in the new rows is a new selection.
            (lambda: app.click(self.button("Empty")), [b"emptied"]),
            (lambda: app.click(self.button("Fill")), [b"filled"]),
            (lambda: app.click(self.row("two")), [b"two 2 1"]),
        ]
        expected = [b"rows ok"]
        for number, (act, lines) in enumerate(steps, 1):
            act()
            expected += lines
            if lines:
                self.assertEqual(self.host.wait_lines(len(expected)), expected, "after step %d" % number)

    def test_programmatic_rows_select_nothing(self):
        self.assertEqual(self.host.wait_lines(1), [b"rows ok"])
        self.app.click(self.button("Fill"))
        self.assertEqual(self.host.wait_lines(2), [b"rows ok", b"filled"])
        for text in ("one", "two", "thr\ufffde", "delta"):
            self.assertFalse(self.app.is_selected(self.row(text)), text)

    def test_size_and_font(self):
        narrow = self.app.extents(self.list_of("narrow"))
        wide = self.app.extents(self.list_of("wide"))
        # "160x" asks for twice the width of "80x" (a frame of a pixel or two aside).
        self.assertAlmostEqual(wide[2] / narrow[2], 2, delta=0.1)
        # A row in a 24 point font is much taller than one in the default font.
        large_row = self.app.extents(self.row("large"))
        default_row = self.app.extents(self.row("narrow"))
        self.assertGreater(large_row[3], 1.5 * default_row[3])

    def list_of(self, text):
        for table in self.app.find_all("table", within=self.window):
            if self.app.find_all("table cell", text, within=table):
                return table
        self.fail("no list holds %r" % text)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
